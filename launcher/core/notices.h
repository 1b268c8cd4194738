#pragma once

#include <string_view>

namespace installer::notices {

// The error box's caption and the prefixes of its texts.
inline constexpr std::string_view kCaption = "错误";
inline constexpr std::string_view kCreateFolderFailed = "创建临时目录失败：";
inline constexpr std::string_view kReadAssetFailed = "读取内置资源失败：";
inline constexpr std::string_view kWriteFileFailed = "写入临时文件失败：";
inline constexpr std::string_view kInstallFailed = "安装失败：";

}  // namespace installer::notices

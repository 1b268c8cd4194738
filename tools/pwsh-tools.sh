#!/usr/bin/env bash
# Installs the PowerShell and Pester that the wizard's tests and benchmark run
# under, into the folder given (build/tools by default): DIR/pwsh and
# DIR/Modules/Pester/<version>. Both come from NuGet, so a machine with only the
# dotnet SDK is enough; a second run that finds both in place returns at once.
set -euo pipefail

PWSH_VERSION=7.6.9
PESTER_VERSION=5.7.1

dir=${1:-build/tools}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

export DOTNET_CLI_TELEMETRY_OPTOUT=1
export DOTNET_NOLOGO=1
export DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1

pester_dir="$dir/Modules/Pester/$PESTER_VERSION"

have_pwsh() {
  [ -x "$dir/pwsh" ] && [ -f "$dir/.pwsh-$PWSH_VERSION" ]
}

if ! have_pwsh; then
  if [ -x "$dir/pwsh" ]; then
    dotnet tool uninstall PowerShell --tool-path "$dir" >/dev/null 2>&1 || true
  fi
  echo "installing PowerShell $PWSH_VERSION into $dir"
  dotnet tool install PowerShell --version "$PWSH_VERSION" --tool-path "$dir" >/dev/null
  touch "$dir/.pwsh-$PWSH_VERSION"
fi

if [ ! -f "$pester_dir/Pester.psd1" ]; then
  echo "installing Pester $PESTER_VERSION into $dir/Modules"
  # A throw-away project whose only job is to have NuGet fetch the package;
  # PackageDownload takes a package that is not a library reference.
  work="$dir/.pester-restore"
  rm -rf "$work"
  mkdir -p "$work"
  cat >"$work/fetch.csproj" <<XML
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup>
    <TargetFramework>net$(dotnet --version | cut -d. -f1-2)</TargetFramework>
  </PropertyGroup>
  <ItemGroup>
    <PackageDownload Include="Pester" Version="[$PESTER_VERSION]" />
  </ItemGroup>
</Project>
XML
  dotnet restore "$work/fetch.csproj" --packages "$work/packages" >/dev/null
  src="$work/packages/pester/$PESTER_VERSION"
  # The package keeps the module either at its root or under tools/.
  manifest=$(find "$src" -name Pester.psd1 -print -quit)
  if [ -z "$manifest" ]; then
    echo "Pester $PESTER_VERSION: no module manifest in the package" >&2
    exit 1
  fi
  rm -rf "$pester_dir"
  mkdir -p "$pester_dir"
  cp -R "$(dirname "$manifest")"/. "$pester_dir"/
  rm -rf "$work"
fi

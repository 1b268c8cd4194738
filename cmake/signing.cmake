# Authenticode signing of the published installer (cmake/publish.sh). Off
# while SIGN_CERT and SIGN_KEY are empty. The key's password is never a
# setting: publish.sh reads it from the environment variable SIGN_KEY_PASSWORD
# at build time, so it stays out of the cache and out of every command line.

set(SIGN_CERT "" CACHE STRING "signer's certificate (PEM) or PKCS#12 bundle; empty: unsigned")
set(SIGN_KEY "" CACHE STRING "signer's private key (PEM) or the same PKCS#12 bundle; empty: unsigned")
set(SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp server; empty: no time stamp")

# Relative names are taken from the project folder, as the Makefile is run there.
foreach(setting SIGN_CERT SIGN_KEY)
  set(${setting}_FILE "")
  if(NOT ${setting} STREQUAL "")
    get_filename_component(${setting}_FILE "${${setting}}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  endif()
endforeach()

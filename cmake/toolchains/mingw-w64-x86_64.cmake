# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which Qt and
# QCoro need for std::thread and friends). TORVANE_WINDOWS_DEPS is the prefix holding Qt, QCoro
# and libsodium built for Windows; the host's Qt tools (moc, rcc) come from QT_HOST_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TORVANE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TORVANE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TORVANE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TORVANE_MINGW}-windres)

set(TORVANE_WINDOWS_DEPS "$ENV{TORVANE_WINDOWS_DEPS}" CACHE PATH
    "Prefix of Qt, QCoro and libsodium built for x86_64-w64-mingw32")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TORVANE_WINDOWS_DEPS)
set(CMAKE_PREFIX_PATH ${TORVANE_WINDOWS_DEPS})

# Look for libraries and headers in the target's folders only, programs on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TORVANE_MINGW} ${TORVANE_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()

# CTest runs the test executables through Wine; scripts/windows/test sets up its prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows/wine-qtest)

# The dependencies' .pc files name the prefix they were built in; take it from where they lie.
set(PKG_CONFIG_ARGN --define-prefix)

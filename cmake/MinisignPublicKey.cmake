# torvane_check_public_key(SETTING KEY): stops the configure step when KEY, the value of the setting
# named SETTING (TORVANE_UPDATE_PUBLIC_KEY, TORVANE_INDEX_PUBLIC_KEY), is not a minisign public
# key, rather than letting a build ship that refuses every update only once a whole setup has
# been downloaded, or every index. An empty KEY builds a Torvane without that key. Run alone with
# `cmake -DSETTING=... -DKEY=... -P cmake/MinisignPublicKey.cmake`.
function(torvane_check_public_key setting key)
    if(key STREQUAL "")
        return()
    endif()
    # The key line of minisign's .pub file: "Ed", an 8-byte key id and a 32-byte Ed25519 key in
    # base64, 56 characters; the comment line before it is not part of the setting.
    string(LENGTH "${key}" length)
    if(NOT length EQUAL 56 OR NOT key MATCHES "^RW[QRST][A-Za-z0-9+/]+$")
        message(FATAL_ERROR
            "${setting} is not a minisign public key: give the last line of the public key file "
            "minisign -G wrote (56 characters beginning with \"RW\"), or nothing for a build "
            "without that key. It was: \"${key}\"")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    torvane_check_public_key("${SETTING}" "${KEY}")
endif()

# Run as a build step (cmake -P) before a layer compiles: fails naming every #include of
# FOLDER's files that reaches a folder outside MAY_INCLUDE, db/internal/ from outside db/
# or from a public header of db/, a Firebird header outside FIREBIRD_FOLDER, or a QtKeychain
# header outside KEYCHAIN_FOLDER. On success it touches STAMP.
#   -DROOT=source tree -DFOLDER=db -DMAY_INCLUDE=db,runtime -DFIREBIRD_FOLDER=db
#   -DKEYCHAIN_FOLDER=keyring -DSTAMP=file
cmake_minimum_required(VERSION 3.22)

string(REPLACE "," ";" allowed "${MAY_INCLUDE}")
file(GLOB project_folders LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
file(GLOB_RECURSE sources ${ROOT}/${FOLDER}/*.h ${ROOT}/${FOLDER}/*.cpp)

set(violations "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  file(RELATIVE_PATH shown ${ROOT} ${source})
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" included "${line}")
    # A path written from the including file's own folder names the same header.
    string(REGEX REPLACE "^(\\.\\.?/)+" "" included "${included}")
    string(REGEX MATCH "^[^/]+" first "${included}")
    if(included MATCHES "^(firebird/|ibase\\.h|iberror\\.h|ib_util\\.h)")
      if(NOT FOLDER STREQUAL FIREBIRD_FOLDER)
        string(APPEND violations "${shown}: ${included}: Firebird's headers belong to ${FIREBIRD_FOLDER}/\n")
      endif()
    elseif(included MATCHES "^(qt6keychain/|qt5keychain/|keychain\\.h)")
      if(NOT FOLDER STREQUAL KEYCHAIN_FOLDER)
        string(APPEND violations "${shown}: ${included}: QtKeychain's headers belong to ${KEYCHAIN_FOLDER}/\n")
      endif()
    elseif(included MATCHES "^db/internal/" AND NOT FOLDER STREQUAL "db")
      string(APPEND violations "${shown}: ${included}: db/internal/ is for db/ only\n")
    elseif(included MATCHES "^db/internal/" AND shown MATCHES "^db/[^/]+\\.h$")
      string(APPEND violations "${shown}: ${included}: db/'s public headers keep db/internal/ out\n")
    elseif(included MATCHES "/" AND first IN_LIST project_folders AND NOT first IN_LIST allowed)
      string(APPEND violations "${shown}: ${included}: ${FOLDER}/ may include only ${MAY_INCLUDE}\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that break the layering:\n${violations}")
endif()
file(TOUCH ${STAMP})

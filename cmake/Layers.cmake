# The layers, lowest first: each may include its own folder and those before it; app and
# cli, on top, may include all of them. Firebird's headers are db's alone, QtKeychain's
# keyring's: below it nothing reaches the system's keyring.
set(CD_LAYERS runtime db conversion records controllers keyring journal undo reports startup)

# Makes TARGET's build run cmake/CheckIncludes.cmake over FOLDER first, again whenever a
# file of the folder changes, so that an include against the layering fails the build.
function(cd_check_layer target folder)
  list(FIND CD_LAYERS ${folder} position)
  if(position EQUAL -1)
    set(allowed ${CD_LAYERS} ${folder})
  else()
    list(SUBLIST CD_LAYERS 0 ${position} allowed)
    list(APPEND allowed ${folder})
  endif()
  list(JOIN allowed "," allowed)
  file(GLOB_RECURSE watched CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layer_${folder}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DFOLDER=${folder} -DMAY_INCLUDE=${allowed}
      -DFIREBIRD_FOLDER=db -DKEYCHAIN_FOLDER=keyring -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${watched} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${folder}/ against the layers"
    VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
endfunction()

# cmake -DSTAMPS=folder -P content_stamps_check.cmake
# Removes each stamp in the folder that lists a file which is not there, so
# that the step behind it runs at this build.
cmake_minimum_required(VERSION 3.16)
file(GLOB stamps ${STAMPS}/*.stamp)
foreach(stamp ${stamps})
  file(STRINGS ${stamp} listed)
  foreach(path ${listed})
    if(NOT EXISTS "${path}")
      message(STATUS "${path} is missing: it is made again")
      file(REMOVE ${stamp})
      break()
    endif()
  endforeach()
endforeach()

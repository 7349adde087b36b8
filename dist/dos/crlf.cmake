# Writes IN to OUT with every line end as CR LF and, where VERSION is
# given, @VERSION@ filled in.
cmake_minimum_required(VERSION 3.16)
file(READ ${IN} text)
if(DEFINED VERSION)
  string(CONFIGURE "${text}" text @ONLY)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")

# Writes IN to OUT with @VERSION@ filled in and every line end as CR LF.
cmake_minimum_required(VERSION 3.16)
file(READ ${IN} text)
string(CONFIGURE "${text}" text @ONLY)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")

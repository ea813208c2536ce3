cmake_minimum_required(VERSION 3.25)
# Finds colours spelled out in our sources: a QColor made of numbers, a name or a hex text,
# and Qt's named colours. They belong in the look (Tokens and the pieces built on them); the
# model's named colours, the mock-ups of the products' windows, which draw another program's
# look, and the mascot's own drawing keep theirs.
set(allowed
  ${SOURCE}/look/
  ${SOURCE}/model/
  ${SOURCE}/editor/preview/
  ${SOURCE}/helper/
  ${SOURCE}/app/PobbinHead.cpp)
file(GLOB_RECURSE sources ${SOURCE}/*.cpp ${SOURCE}/*.h)
set(failures "")
foreach(source IN LISTS sources)
  set(skip FALSE)
  foreach(prefix IN LISTS allowed)
    string(FIND "${source}" "${prefix}" found)
    if(found EQUAL 0)
      set(skip TRUE)
    endif()
  endforeach()
  if(skip)
    continue()
  endif()
  # Semicolons would split the lines of a CMake list; they matter to no colour.
  file(READ ${source} text)
  string(REPLACE ";" "," text "${text}")
  string(REGEX MATCHALL
         "[^\n]*(QColor\\([ ]*(0x|[0-9]|\")|Qt::(white|black|red|green|blue|cyan|magenta|yellow|gray|darkGray|lightGray)[^a-zA-Z])[^\n]*"
         lines "${text}")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH shown ${SOURCE}/.. ${source})
    string(STRIP "${line}" line)
    list(APPEND failures "${shown}: ${line}")
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " msg)
  message(FATAL_ERROR "colours spelled out in a view (use Tokens):\n  ${msg}")
endif()

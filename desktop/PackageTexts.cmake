# Texts of the package written from one source each, when the project is configured: the AppStream
# releases from desktop/changelog (whose newest entry must be this version), the AppStream media
# types from the MIME file, and the Debian copyright file from LICENSE.

set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

function(_korvane_xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# <release> elements, newest first, from a changelog in Debian's format: each entry's items become
# the release's list, its trailer line the release's date.
function(korvane_appstream_releases changelog out newest_version)
  file(STRINGS ${changelog} _lines)
  set(_xml "")
  set(_version "")
  set(_first "")
  set(_list "")
  set(_item "")
  # Items are joined as text, never as CMake lists: they may hold semicolons.
  macro(_end_item)
    if(NOT _item STREQUAL "")
      _korvane_xml_escape(_item "${_item}")
      string(APPEND _list "          <li>${_item}</li>\n")
      set(_item "")
    endif()
  endmacro()
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^korvane-viewer \\(([^)]+)\\) ")
      set(_version ${CMAKE_MATCH_1})
      if(NOT _first)
        set(_first ${_version})
      endif()
    elseif(_line MATCHES "^  \\* (.*)$")
      _end_item()
      set(_item "${CMAKE_MATCH_1}")
    elseif(_line MATCHES "^    +(.*)$")
      string(APPEND _item " ${CMAKE_MATCH_1}")
    elseif(_line MATCHES "^ -- .*>  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
      set(_day ${CMAKE_MATCH_1})
      set(_year ${CMAKE_MATCH_3})
      list(FIND _months ${CMAKE_MATCH_2} _month)
      if(_month LESS 0 OR NOT _version)
        message(FATAL_ERROR "${changelog}: cannot read the entry ending in '${_line}'")
      endif()
      _end_item()
      math(EXPR _month "${_month} + 1")
      if(_month LESS 10)
        set(_month "0${_month}")
      endif()
      if(_day LESS 10)
        set(_day "0${_day}")
      endif()
      string(APPEND _xml "    <release version=\"${_version}\" date=\"${_year}-${_month}-${_day}\">\n"
                         "      <description>\n        <ul>\n${_list}        </ul>\n      </description>\n"
                         "    </release>\n")
      set(_version "")
      set(_list "")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" _xml "${_xml}")
  set(${out} "${_xml}" PARENT_SCOPE)
  set(${newest_version} "${_first}" PARENT_SCOPE)
endfunction()

# <mediatype> elements for every type the MIME file declares.
function(korvane_appstream_mediatypes mime_file out)
  file(READ ${mime_file} _mime)
  string(REGEX MATCHALL "<mime-type type=\"[^\"]+\"" _types "${_mime}")
  set(_xml "")
  foreach(_type IN LISTS _types)
    string(REGEX REPLACE "<mime-type type=\"([^\"]+)\"" "\\1" _type "${_type}")
    string(APPEND _xml "    <mediatype>${_type}</mediatype>\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" _xml "${_xml}")
  set(${out} "${_xml}" PARENT_SCOPE)
endfunction()

# The copyright file in Debian's machine-readable format: the copyright line of LICENSE, and its
# permission text as the licence's body (a "." for each empty line).
function(korvane_debian_copyright licence_file out_file)
  file(READ ${licence_file} _text)
  if(NOT _text MATCHES "\nCopyright \\(c\\) ([0-9-]+) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "${licence_file}: no 'Copyright (c) YEARS HOLDER' line followed by the licence")
  endif()
  set(_years ${CMAKE_MATCH_1})
  set(_holder ${CMAKE_MATCH_2})
  string(STRIP "${CMAKE_MATCH_3}" _body)
  string(REPLACE "\n\n" "\n.\n" _body "${_body}")
  string(REPLACE "\n" "\n " _body "${_body}")
  file(WRITE ${out_file}
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: KorvaneViewer\n"
    "\n"
    "Files: *\n"
    "Copyright: ${_years} ${_holder}\n"
    "License: Expat\n"
    "Comment: The MIT licence, in the wording Debian calls Expat.\n"
    "\n"
    "License: Expat\n"
    " ${_body}\n")
endfunction()

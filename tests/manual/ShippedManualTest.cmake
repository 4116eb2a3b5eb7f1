# The user's manual as it ships in the program folder: both forms are there after the build, the
# PDF file is a PDF whose text holds the title of every chapter and section a user looks for, and
# LibreOffice opens the OpenDocument text file.
#
#   cmake -DPROGRAM_FOLDER=<build>/resources -P ShippedManualTest.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT PROGRAM_FOLDER)
  message(FATAL_ERROR "PROGRAM_FOLDER is not set")
endif()
set(pdf "${PROGRAM_FOLDER}/KestovManual_2.5.pdf")
set(odt "${PROGRAM_FOLDER}/KestovManual.odt")

foreach(manual IN ITEMS "${pdf}" "${odt}")
  if(NOT EXISTS "${manual}")
    message(FATAL_ERROR "The manual ${manual} is not in the program folder")
  endif()
endforeach()

file(READ "${pdf}" head LIMIT 4 HEX)
if(NOT head STREQUAL "25504446")  # "%PDF"
  message(FATAL_ERROR "${pdf} is no PDF file: it does not start with %PDF (bytes ${head})")
endif()

find_program(PDFTOTEXT pdftotext)
if(NOT PDFTOTEXT)
  message(FATAL_ERROR "pdftotext (package poppler-utils) is needed to read the PDF manual")
endif()
execute_process(COMMAND "${PDFTOTEXT}" -enc UTF-8 "${pdf}" -
  OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pdftotext could not read ${pdf}: ${errors}")
endif()
# A title may wrap onto a second line or page: compare with every run of white space (the form
# feeds between pages among it) made one blank.
string(ASCII 12 formfeed)
string(REGEX REPLACE "[ \t\r\n${formfeed}]+" " " text "${text}")

set(titles
  "Getting started"
  "The two commands"
  "The sample file"
  "A first ranking"
  "Where the results are"
  "The input file"
  "The tab-delimited layout"
  "Frequencies and how winners are chosen"
  "Spreadsheet workbooks"
  "Structural descriptions and natural classes"
  "The .in layout"
  "The strict rankers"
  "Recursive Constraint Demotion"
  "Low Faithfulness Constraint Demotion"
  "Biased Constraint Demotion"
  "The specific-Faithfulness variant of BCD"
  "The harmonic bounding check"
  "The necessity of constraints"
  "Failure diagnosis"
  "A priori rankings"
  "The a priori rankings file"
  "Tableaux"
  "Options for crowded tableaux"
  "Ranking arguments and the Hasse diagram"
  "Skeletal basis and most informative basis"
  "The Hasse diagram"
  "Factorial typology"
  "The typology report"
  "The side files FTSum, CompactSum and TOrder"
  "The GLA and Noisy Harmonic Grammar windows"
  "The settings of the window"
  "The learning schedule"
  "Initial values"
  "Multiple runs"
  "The learner reports and side files"
  "Maximum Entropy"
  "Exploring the factorial typology through sampling"
  "The three result files"
  "Exports for Praat and R"
  "The user choices file"
  "Messages and how to fix the file")
set(missing "")
foreach(title IN LISTS titles)
  string(FIND "${text}" "${title}" at)
  if(at EQUAL -1)
    list(APPEND missing "${title}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "The PDF manual lacks these titles:\n  ${missing}")
endif()

# LibreOffice must open the OpenDocument file: converted to plain text it yields the manual's
# title. It runs with a profile of its own, so that it never meets a LibreOffice the user runs.
find_program(SOFFICE soffice)
if(NOT SOFFICE)
  message(FATAL_ERROR "soffice (LibreOffice) is needed to open the OpenDocument manual")
endif()
set(temporary "$ENV{TMPDIR}")
if(NOT temporary)
  set(temporary "/tmp")
endif()
string(RANDOM LENGTH 12 token)
set(work "${temporary}/kestov-manual-test-${token}")
file(MAKE_DIRECTORY "${work}")
execute_process(COMMAND "${SOFFICE}" "-env:UserInstallation=file://${work}/profile" --headless
    --norestore --convert-to "txt:Text (encoded):UTF8" --outdir "${work}" "${odt}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 240)
set(converted "${work}/KestovManual.txt")
set(odt_text "")
if(EXISTS "${converted}")
  file(READ "${converted}" odt_text)
endif()
file(REMOVE_RECURSE "${work}")
if(NOT status EQUAL 0 OR odt_text STREQUAL "")
  message(FATAL_ERROR "LibreOffice could not open ${odt} (status ${status}):\n${output}${errors}")
endif()
foreach(expected IN ITEMS "Kestov 2.5 User" "Messages and how to fix the file")
  string(FIND "${odt_text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The text LibreOffice read from ${odt} lacks '${expected}'")
  endif()
endforeach()

# The user's manual as it ships in the program folder: both forms are there after the build, the
# PDF file is a PDF whose text holds the title of every chapter and section a user looks for, its
# pictures, its references and the explanations a first-time user needs, and none of the
# statements that once misled, and LibreOffice opens the OpenDocument text file.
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
# The page number at the foot of each page would part a sentence that runs on to the next page.
string(REGEX REPLACE "\n[0-9]+\n*${formfeed}" "\n" text "${text}")
string(REGEX REPLACE "[ \t\r\n${formfeed}]+" " " text "${text}")

# Fails, listing them all, when some of the texts after `kind` are not in the PDF's text.
function(require_in_text kind)
  set(missing "")
  foreach(expected IN LISTS ARGN)
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND missing "${expected}")
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "The PDF manual lacks these ${kind}:\n  ${missing}")
  endif()
endfunction()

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
  "Messages and how to fix the file"
  "The details of the argumentation"
  "Reading a GLA or Noisy HG report"
  "Reading the Maximum Entropy report"
  "A worked workbook"
  "Reference tables"
  "Controls of every window"
  "Messages that end Kestov"
  "Glossary"
  "References")
require_in_text("titles" ${titles})

# What the manual must say, in its own words (without quotation marks or apostrophes, which the
# PDF shows typographically): the works it cites, the meaning of each term of the argumentation
# details, how to read the learners' reports, and the statements that correct earlier ones.
set(statements
  # the references, each work once
  "Anttila, Arto and Curtis Andrus (2006) T-orders"
  "Boersma, Paul (1997) How we learn variation, optionality, and probability"
  "Boersma, Paul and Joe Pater (2016) Convergence properties"
  "Brasoveanu, Adrian and Alan Prince (2011) Ranking and necessity"
  "Goldwater, Sharon and Mark Johnson (2003) Learning OT constraint rankings"
  "Kager, René, Joe Pater and Wim Zonneveld (eds.) (2004) Constraints in Phonological Acquisition"
  "Magri, Giorgio (2012) Convergence of error-driven ranking algorithms"
  "Prince, Alan (2002) Entailed ranking arguments"
  "Prince, Alan and Bruce Tesar (2004) Learning phonotactic distributions"
  "Tesar, Bruce and Paul Smolensky (1998) Learnability in Optimality Theory"
  "Tesar, Bruce and Paul Smolensky (2000) Learnability in Optimality Theory. MIT Press"
  # the citations where the text speaks of each method
  "Recursive Constraint Demotion (Tesar and Smolensky 1998, 2000)"
  "Biased Constraint Demotion (Prince and Tesar 2004)"
  "Boersma 1997) learns a stochastic OT grammar"
  "Noisy Harmonic Grammar (Boersma and Pater 2016)"
  "(Goldwater and Johnson 2003)"
  "(Brasoveanu and Prince 2011)"
  # the argumentation details: the program's terms, each with its explanation
  "Fusion of this ERC set. The ERCs of the set combined into one, letter by letter: L where any of them has an L, else W where any has a W, else e."
  "Total information-loss residue. The ERCs of the set that have an e where the fusion has a W."
  "Skeletal basis of the fusion. The fusion with an e in place of each L that the fusion of the residue has too"
  "not novel so not checked)"
  "mark a branch that leads to a set already searched"
  # the learners' reports
  "Average error per candidate"
  "The report does not state whether learning converged"
  "Probability of data"
  "its objective has no prior"
  "A weight at either limit tells you that the limit, not the data, decided it"
  # corrected statements
  "One tab at the very end of a row opens no further cell and is harmless."
  "a full row that ends in two tabs, or in a tab followed by a blank, gets this caution"
  "does not take its value from DefaultSettings.ini"
  "gives 0 learning trials, plasticities of 0, Switch axes for all tableaux and small caps off"
  "No ends Kestov at once"
  "Currently, Help consists of showing you the manual (which has contents and links)."
  "Currently, Help consists of using your word processor to show you the manual."
  "tableaux mark no winner"
  "stand in the report without a heading of their own"
  "file is the whole name, with its suffix"
  "the web address the box gives for that reference"
  # what the program shows and does today: captions, keys, installing, each box's address
  "To work with another file, use File > Open, open it with Kestov from the file manager, or start kestov with its path"
  "the desktop entry ~/.local/share/applications/kestov.desktop puts Kestov among your desktop"
  "for Constraint Demotion the DOI page of the article of Tesar and Smolensky (1998)"
  "the DOI page of the volume the box cites (Kager, Pater and Zonneveld, eds., 2004)"
  "The Low Faithfulness CD box cites the volume as a whole."
  "pressing Alt and the letter again opens the next of them in turn"
  "The Escape key closes the smaller windows"
  "the view is read-only (you can select and copy text, not change it)"
  "Prepare for printing (word processor)"
  "Prepare for quality printing (word processor)"
  "Draft print (no word processor needed)"
  "View manual as PDF file"
  "View manual in the word processor"
  "View image in the image viewer"
  "You can pick a default printer in your system"
  "find a PDF viewer, needed to read the PDF version of the manual"
  "install the Debian package graphviz (sudo apt-get install graphviz)"
  "You can fix this by using a text editor to edit KestovAuxiliarySoftwareLocations.txt"
  "the Kestov developers (see the README that comes with Kestov, and the manual under Help)"
  # results replaced only by a run that ends well, and the messages that leave Kestov running
  "Every run that ends well replaces the result files of the previous run"
  "learner window that you leave without a run, keep the earlier results as they were"
  "a learner window replaces them only when its run ends well"
  "the disk is full. Nothing has been changed. Please make room on the disk, then try again."
  "because that name belongs to a file, not a folder"
  "because it is a symbolic link, not a folder of its own"
  "because I may not write in that folder"
  "is too large for the memory of this computer"
  "to present your data in exact proportions I would need a list of"
  "GB of memory for the differences between their probabilities"
  "its output patterns would need more memory than this computer has left"
  "the frequencies in your data are too large for me to add up"
  "takes at most 2147483647 trials"
  "Please enter a number no larger than 2147483647 in the box labeled"
  "Kestov writes them into the a priori rankings file of the new .txt file"
  "of disk space, and the disk of the folder"
  "LibreOffice is needed to read workbooks (spreadsheet input files)."
  "Writing the results"
  "Do you want to stop it and exit Kestov?"
  "A factorial typology is being computed. You can view its results when it is done."
  "The details of the search stop here: they have reached 2000000 characters"
  "holds only its first line"
  "digraph G {"
  "For the result files of a ranking or a typology Kestov goes on"
  "The other messages of chapter 15 leave Kestov running")
require_in_text("statements" ${statements})

# Statements that were false, works the manual no longer cites (the GLA's later article, the
# Low-Faithfulness CD volume's chapter in place of the volume) and the placeholder support address.
set(false_statements
  "a stray tab at the end of a row is enough"
  "a setting that is missing keeps its value"
  "opens the reference page in your web browser"
  "which is the Word version of the manual"
  "Every run overwrites the result files"
  "a result or side file that cannot be written"
  "Microsoft Word"
  "MS Word"
  "Adobe Acrobat"
  "Notepad"
  "Empirical tests of the Gradual Learning Algorithm"
  "Phonological acquisition in Optimality Theory"
  "kestov-support@example.org")
foreach(statement IN LISTS false_statements)
  string(FIND "${text}" "${statement}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "The PDF manual still says '${statement}'")
  endif()
endforeach()

# The references chapter, the last one, names no one but the authors and editors of the works it
# lists: every surname at the head of an entry ("Surname, Given"), after "and" before the year or
# "(eds.)", and among the editors ("In Given Surname and ...") is one of them.
set(cited_authors Andrus Anttila Boersma Brasoveanu Goldwater Johnson Kager Magri McCarthy Pater Prince
  Smolensky Tesar Zonneveld)
string(FIND "${text}" " References " at REVERSE)
string(SUBSTRING "${text}" ${at} -1 references)
string(REGEX MATCHALL "[A-Z][^ ,()]+, [A-Z][a-z]" heads "${references}")
string(REGEX MATCHALL "and [A-Z][^ ,()]+ ([A-Z]\\. )?[A-Z][^ ,()]+ \\(" partners "${references}")
string(REGEX MATCHALL "In [A-Z][^ ,()]+ ([A-Z]\\. )?[A-Z][^ ,()]+ and" editors "${references}")
set(surnames "")
foreach(name IN LISTS heads)
  string(REGEX REPLACE ",.*" "" name "${name}")
  list(APPEND surnames "${name}")
endforeach()
foreach(name IN LISTS partners editors)
  string(REGEX REPLACE "^(and|In) " "" name "${name}")
  string(REGEX REPLACE " (and|\\()$" "" name "${name}")
  string(REGEX REPLACE ".* " "" name "${name}")
  list(APPEND surnames "${name}")
endforeach()
foreach(name IN LISTS cited_authors)
  if(NOT name IN_LIST surnames)
    message(FATAL_ERROR "The references chapter lacks ${name}, or this test no longer reads its names: ${surnames}")
  endif()
endforeach()
foreach(name IN LISTS surnames)
  if(NOT name IN_LIST cited_authors)
    message(FATAL_ERROR "The references chapter names ${name}, who is none of the cited authors")
  endif()
endforeach()

# The pictures the build makes from the program: the main window, a learner window, an HTML
# tableau and a Hasse diagram, each an image of the PDF (soft masks are not pictures of their own).
find_program(PDFIMAGES pdfimages)
if(NOT PDFIMAGES)
  message(FATAL_ERROR "pdfimages (package poppler-utils) is needed to count the PDF manual's pictures")
endif()
execute_process(COMMAND "${PDFIMAGES}" -list "${pdf}"
  OUTPUT_VARIABLE images RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pdfimages could not read ${pdf}: ${errors}")
endif()
string(REGEX MATCHALL "\n +[0-9]+ +[0-9]+ +image " pictures "${images}")
list(LENGTH pictures count)
if(count LESS 4)
  message(FATAL_ERROR "The PDF manual holds ${count} pictures, not the four the build makes:\n${images}")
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

// The one GUI-free state object that the main window owns and every core procedure reads: the
// current file and its data set, the live value of every option the core reads, the run flags,
// the open result files, the shared tags and settings, and the platform services.
// The window keeps its widgets and this object in step (see UserInterface.h).
#pragma once

#include <string>

#include "data/CurrentFile.h"
#include "data/DataSet.h"
#include "data/KestovArray.h"
#include "platform/Clock.h"
#include "platform/FileChannels.h"
#include "platform/Machine.h"
#include "platform/Random.h"
#include "platform/UserInterface.h"

namespace kestov {

class LearnerWindows;  // the learner windows' hand-over (ranking/LearnerWindows.h)

// The live values of the main window's option buttons, check boxes and menu check marks, under
// the controls' own names.
struct MainWindowOptions {
    // Algorithm (one of them is selected).
    bool optConstraintDemotion = true;
    bool optFaithfulnessLow = false;
    bool optCDZentorOlbrin = false;  // Biased Constraint Demotion
    bool optGLA = false;
    bool optMaximumEntropy = false;
    bool optNoisyHarmonicGrammar = false;

    // Report check boxes.
    bool chkArguerOn = false;              // "Include ranking arguments"
    bool chkDetailedArguments = false;     // "Show details of argumentation"
    bool chkMostInformativeBasis = false;  // "Use Most Informative Basis"
    bool chkMiniTableaux = false;          // "Include illustrative minitableaux"
    bool chkDiagnosticTableaux = false;    // "Diagnostics if ranking fails"

    // Crowded tableaux.
    bool optNeverSwitchAxes = true;
    bool optSwitchSomeAxes = false;
    bool optSwitchAll = false;

    // Menu check marks.
    bool mnuSpecificBCD = false;
    bool mnuConstrainAlgorithmsByAPrioriRankings = false;
    bool mnuSortCandidatesByHarmony = false;
    bool mnuSmallCaps = false;
    bool mnuSaveAsTxtSortedByRank = false;
    bool mnuDeleteTmpFiles = false;
    bool mnuIncludeTableaux = false;
    bool mnuIncludeRankingInFTResults = false;
    bool mnuFTSumFile = false;
    bool mnuCompactFTFile = false;

    // True when one of the learners is the selected algorithm.
    bool LearnerSelected() const { return optGLA || optMaximumEntropy || optNoisyHarmonicGrammar; }
};

// Settings kept in the user choices file that no control of the main window holds: the gradual
// learners' schedule and switches (the learner windows start from them).
struct UserSettings {
    // The gradual learners' schedule.
    long NumberOfCycles = 0;  // "Times to go through forms"
    double InitialPlasticity = 0;
    double FinalPlasticity = 0;
    long CyclesToTest = 0;        // "Number of times to test grammar"
    long ReportingFrequency = 0;  // how often the learning state is reported

    // The gradual learners' switches.
    bool IncludeTableauxInGLAOutput = false;
    bool ExactProportions = false;  // input forms in exact proportion to their frequency
    bool UseMagriUpdateRule = false;
    // Noisy Harmonic Grammar.
    bool LateNoise = false;  // add noise to candidates
    bool NegativeWeightsOK = false;
    bool NoiseAppliesToTableauCells = false;
    bool NoiseForZeroCells = false;
    bool NoiseIsAddedAfterMultiplication = false;

    // The gradual learners' initial values (chosen in their windows; kept until the program ends,
    // not saved): mode 1 default, 2 separate Markedness and Faithfulness values, 3 from the initial
    // rankings file, 4 from the most recent run.
    long InitialRankingMode = 1;
    bool SeparateMarkFaithValuesGiven = false;
    double InitialMarkednessValue = 0;
    double InitialFaithfulnessValue = 0;
};

// The open result files of a run and their section counter.
struct ResultFileNumbers {
    long TmpFile = 0;  // draft output file
    long DocFile = 0;  // quality output file
    long HTMFile = 0;  // HTML output file
    long SectionCounter = 0;
};

// The platform services the core reaches the outside through.
struct Platform {
    UserInterface& UI;
    FileChannels& Files;
    Clock& TheClock;
    Random& TheRandom;
};

// Whom the error messages send the user to: no address of its own, but the project's README and the
// manual the Help menu shows.
inline constexpr const char* DefaultSupportContact =
    "the Kestov developers (see the README that comes with Kestov, and the manual under Help)";
// The placeholder address that earlier settings files hold; read as the default above.
inline constexpr const char* PlaceholderSupportContact = "kestov-support@example.org";

struct KestovState {
    explicit KestovState(Platform platform) : Outside(platform) {}

    Platform Outside;
    UserInterface& UI() { return Outside.UI; }
    FileChannels& Files() { return Outside.Files; }

    CurrentFile File;
    DataSet Data;
    MainWindowOptions Options;
    ResultFileNumbers Results;

    // The last strict ranking.
    std::string AlgorithmName;
    bool ConvergenceFlag = false;
    long NumberOfStrata = 0;
    Array1<long> Stratum = Array1<long>(1000);

    // Run flags.
    bool ResultsProduced = false;
    bool HassePictureAvailable = false;
    bool RunningFactorialTypology = false;
    // The user asked the running typology to stop (closing the main window): it stops at its next
    // yield, closing its files with a line that says so.
    bool StopRunningFactorialTypology = false;
    // The learner windows that take over a run's data and result files; set by the main window.
    LearnerWindows* Learners = nullptr;
    // "Use strata obtained in ranking to construct a priori ranking file" bears its check mark:
    // successful strict rankings rewrite the a priori rankings file from their strata.
    bool UseStrataForAPrioriRankingFile = false;
    // A ranking or typology run is under way (it may have yielded to the event loop); viewing
    // then leaves its result files open and its compute buttons disabled.
    bool RunInProgress = false;
    bool HasseInputFileEdited = false;  // the Hasse source file was opened for editing, not replotted
    long HasseFile = 0;  // the file number of the Hasse source file while one procedure writes it
    bool TestWugOnly = false;

    // While the learners print their approximate tableaux, every candidate name ends in its
    // generated proportion, " (0.750)": a label, not part of the transcription.
    bool CandidateNamesCarryLabels = false;

    // Tags around transcriptions and constraint names in the quality output file. The phonetic
    // font is off until the settings or a spreadsheet's font turn it on.
    std::string SymbolTag1, SymbolTag2;

    // The texts of the constraint columns of the last spreadsheet input file read, by constraint
    // and row (the data rows, then the description rows below them), for the structural descriptions.
    Array2<std::string> StructuralDescriptionCell;
    long NumberOfStructuralDescriptionRows = 0;
    std::string SmallCapsTag1, SmallCapsTag2;
    std::string HTMLTableTag;
    std::string HTMLShadingColor = "D3D3D3";

    // Settings.
    UserSettings Settings;
    std::string SupportContact = DefaultSupportContact;
    std::string GraphVizDownloadAddress = "https://graphviz.org/download/";  // where GraphViz dot is offered
    std::string PDFReaderDownloadAddress = "https://packages.debian.org/stable/evince";  // a PDF viewer
    std::string CommandLine;  // the file named on the command line, if any
    // Where the memory still available to the process is read from (tests point it at fake files).
    MemoryInformationFolders MemoryInformation;
    // The per-user working folder, without a trailing separator: its files are SafePlace + "/" + name.
    std::string SafePlace;
    // How View Results shows results: "InternalViewer", "User specified", "Shell execute", "WebPage",
    // "PrepareForPrinting", "PCWrite" or empty.
    std::string ViewerChoice;

    // Outside programs, from the software locations file.
    std::string WordProcessorLocation, SpreadsheetProgramLocation, PaintProgramLocation, DotLocation;
    // The recently opened files, full paths, entry 1 first; filled entries come first, entry 0 is unused.
    std::string RecentlyOpenedFile[7];
    // The GLA window's box "Constraints ranked a priori must differ  by".
    std::string txtValueThatImplementsAPrioriRankings = "20";
};

}  // namespace kestov

// The LibreOffice spreadsheet reader (headless conversion to a flat OpenDocument spreadsheet in a
// private temporary folder) and the replaceable reader factory.
#include "platform/Spreadsheet.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/FlatOdsReader.h"
#include "platform/Paths.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"

// Reads a workbook by having LibreOffice convert a copy of it to a flat OpenDocument file and
// parsing that. Open runs the whole sequence: a private folder, the copy, StartConverter,
// WaitForConverter, then ReadFlatOds into document_, which the cell queries answer from until
// Close or the next Open. The temporary folder is gone once Open returns or throws.
// CreateSpreadsheetReader gives this reader unless a ScopedSpreadsheetReaderFactory has put
// another factory in the shared slot.
extern char** environ;

namespace kestov {

namespace fs = std::filesystem;

namespace {

// The one slot shared by CreateSpreadsheetReader and the scoped factories. It is built at first
// use, so it is ready however early it is called; an empty factory means the LibreOffice reader.
SpreadsheetReaderFactory& InstalledFactory() {
    static SpreadsheetReaderFactory factory;
    return factory;
}

// A private folder (mode 0700) that is removed with everything in it when the object goes.
class PrivateTemporaryFolder {
  public:
    PrivateTemporaryFolder() {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "kestov-spreadsheet-XXXXXX").string();
        // mkdtemp writes the chosen letters over the X's in place, so `pattern` holds the real
        // folder name afterwards.
        if (mkdtemp(pattern.data()) == nullptr)
            throw RunTimeError(ErrorNumber::ApplicationDefined,
                               "Kestov could not make a temporary folder for reading the workbook (" +
                                   std::string(std::strerror(errno)) + ").");
        path_ = pattern;
    }
    // Runs also while an error from Open is on its way out, so removal takes an error code and
    // does not throw.
    ~PrivateTemporaryFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Two copies would both remove the same folder, the first while the other still uses it.
    PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// A file URL for a local path, every byte outside the unreserved characters percent-encoded.
std::string FileUrl(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // The bytes are taken as unsigned so that isalnum gets a valid argument and c >> 4 stays
    // within 0 to 15 for UTF-8 bytes. A blank (0x20) gives hex[2] and hex[0], so "%20".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The last non-empty line the spreadsheet program wrote, to explain a failed conversion.
std::string LastMessageOf(const fs::path& outputFile) {
    std::istringstream lines(ReadWholeFile(outputFile));
    std::string line, last;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The javaldx warning is passed over so that it is not reported as the reason for the
        // failure.
        if (line.find_first_not_of(" \t") != std::string::npos &&
            line.rfind("Warning: failed to launch javaldx", 0) != 0)
            last = line;
    }
    return last;
}

// Starts `arguments` (program first) in a process group of its own, its output going to
// `outputFile`; returns its process id, or throws when it cannot be started.
pid_t StartConverter(const std::vector<std::string>& arguments, const fs::path& outputFile) {
    // argv needs writable, null-terminated strings. It points into this copy, which must therefore
    // stay unchanged until the spawn.
    std::vector<std::string> strings = arguments;
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order added: output 1 must already be the file when error output 2 is
    // made a copy of it, so that both land there.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The converter gets no copy of Kestov's open files (result files being written).
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose id is its own process id;
    // WaitForConverter relies on this to end the group with kill(-pid).
    posix_spawnattr_setpgroup(&attributes, 0);

    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself, so rc is examined below and
    // not errno.
    int rc = posix_spawnp(&pid, strings[0].c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == ENOENT)
        throw RunTimeError(ErrorNumber::CannotCreateObject, SpreadsheetProgramMissingMessage(arguments[0]));
    if (rc != 0)
        throw RunTimeError(ErrorNumber::ApplicationDefined,
                           "Kestov can't start the spreadsheet program " + arguments[0] +
                               " (LibreOffice), which it needs to read spreadsheet input files: " +
                               std::string(std::strerror(rc)) + ".");
    return pid;
}

// Waits for the converter; on time-out its whole process group is ended and false returned.
bool WaitForConverter(pid_t pid, double seconds, int& status) {
    using namespace std::chrono;
    // The steady clock keeps the time-out right when the system's clock is set meanwhile.
    const auto deadline =
        steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
    for (;;) {
        pid_t rc = waitpid(pid, &status, WNOHANG);
        if (rc == pid) return true;
        // There is no child left to wait for. With status 0, Open goes on to judge by whether the
        // converted file is there.
        if (rc < 0 && errno != EINTR) {
            status = 0;
            return true;
        }
        if (steady_clock::now() >= deadline) {
            // The negative id reaches helper processes in the group as well. The wait after it
            // collects the ended child, so no zombie stays behind, and starts again when a signal
            // interrupts it.
            kill(-pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
}

}  // namespace

std::string SpreadsheetProgramMissingMessage(const std::string& program) {
    return "Kestov can't start the spreadsheet program " + program +
           ": it is not installed, or not on the search path.  LibreOffice is needed to read workbooks "
           "(spreadsheet input files).  On Debian or Ubuntu it comes in the package libreoffice-calc, or "
           "libreoffice-calc-nogui without its windows (sudo apt-get install libreoffice-calc-nogui).  "
           "Meanwhile you can save the workbook as a tab-delimited text file and open that.";
}

LibreOfficeSpreadsheetReader::LibreOfficeSpreadsheetReader(std::string program, double timeOutSeconds)
    : program_(std::move(program)), timeOutSeconds_(timeOutSeconds) {}

LibreOfficeSpreadsheetReader::~LibreOfficeSpreadsheetReader() = default;

void LibreOfficeSpreadsheetReader::Open(const std::string& path) {
    // The former document goes first, so an Open that fails leaves none open rather than the old
    // one.
    Close();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        throw RunTimeError(ErrorNumber::FileNotFound, "Kestov can't find the workbook " + path + ".");

    PrivateTemporaryFolder folder;
    // The spreadsheet program works on a copy under a plain name, so that neither the workbook's
    // own name (blanks, quotes, a leading dash) nor its folder (lock files) come into play.
    std::string suffix = LowerCaseAscii(fs::path(path).extension().string());
    if (suffix.empty()) suffix = ".xls";
    const fs::path copy = folder.Path() / ("workbook" + suffix);
    fs::copy_file(path, copy, ec);
    if (ec)
        throw RunTimeError(ErrorNumber::ApplicationDefined, "Kestov could not copy the workbook " + path +
                                                                " for reading (" + ec.message() + ").");
    const fs::path converted = folder.Path() / "converted";
    const fs::path output = folder.Path() / "converter-output.txt";

    // The profile in the private folder keeps this run apart from a LibreOffice the user has open,
    // which would otherwise share its profile and could take over the request.
    std::vector<std::string> arguments = {
        program_,
        "--headless",
        "--invisible",
        "--norestore",
        "--nologo",
        "--nodefault",
        "--nolockcheck",
        "-env:UserInstallation=" + FileUrl(AbsolutePathForProgram((folder.Path() / "profile").string())),
        "--convert-to",
        "fods",
        "--outdir",
        AbsolutePathForProgram(converted.string()),
        AbsolutePathForProgram(copy.string())};
    pid_t pid = StartConverter(arguments, output);
    int status = 0;
    if (!WaitForConverter(pid, timeOutSeconds_, status))
        throw RunTimeError(ErrorNumber::ApplicationDefined,
                           "The spreadsheet program (" + program_ + ") did not finish reading the workbook " +
                               path + " within " + std::to_string(static_cast<long>(timeOutSeconds_)) +
                               " seconds, so Kestov stopped it.");
    // The result takes its name from the copy: "workbook.xlsx" becomes "workbook.fods". This
    // file's presence decides success; the exit status only helps to word the error when the
    // program wrote no message.
    const fs::path result = converted / "workbook.fods";
    if (!fs::is_regular_file(result, ec)) {
        std::string message = LastMessageOf(output);
        if (message.empty() && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            message = "it ended with exit code " + std::to_string(WEXITSTATUS(status));
        if (message.empty() && WIFSIGNALED(status))
            message = "it was ended by signal " + std::to_string(WTERMSIG(status));
        throw RunTimeError(ErrorNumber::ApplicationDefined,
                           "The spreadsheet program (" + program_ + ") could not open the workbook " + path +
                               (message.empty() ? std::string(".") : " (" + message + ")."));
    }
    document_ = std::make_unique<FlatOdsDocument>(ReadFlatOds(ReadWholeFile(result)));
}

// Throws before a successful Open and after Close, and the two cell queries go through here. The
// reference holds only until the next Open or Close.
const FlatOdsDocument& LibreOfficeSpreadsheetReader::Document() const {
    if (!document_) throw RunTimeError(ErrorNumber::ApplicationDefined, "No workbook is open.");
    return *document_;
}

std::string LibreOfficeSpreadsheetReader::CellFormulaText(long row, long column) {
    return Document().CellText(row, column);
}

std::string LibreOfficeSpreadsheetReader::FontName(long row, long column) {
    return Document().FontNameOfCell(row, column);
}

void LibreOfficeSpreadsheetReader::Close() { document_.reset(); }

std::unique_ptr<SpreadsheetReader> CreateSpreadsheetReader() {
    // The first pair of parentheses fetches the slot, the second calls the factory in it.
    if (InstalledFactory()) return InstalledFactory()();
    return std::make_unique<LibreOfficeSpreadsheetReader>();
}

// Moves the factory in force into previous_ before installing the new one. Scopes must end in the
// reverse order of their making, as each puts back what it found.
ScopedSpreadsheetReaderFactory::ScopedSpreadsheetReaderFactory(SpreadsheetReaderFactory factory)
    : previous_(std::move(InstalledFactory())) {
    InstalledFactory() = std::move(factory);
}

ScopedSpreadsheetReaderFactory::~ScopedSpreadsheetReaderFactory() {
    InstalledFactory() = std::move(previous_);
}

std::string ColumnLetters(long column) {
    std::string letters;
    while (column > 0) {
        // Letters count from 1 with no zero digit, hence the column - 1. Column 28 gives 27 % 26 =
        // 1, "B", then 27 / 26 = 1, which gives "A" in front: "AB". Column 26 gives "Z", and 0 or
        // less an empty text.
        long digit = (column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

}  // namespace kestov

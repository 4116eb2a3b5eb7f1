// Numbered file channels over std::fstream, with Kestov's run-time error numbers.
#include "platform/FileChannels.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"

namespace fs = std::filesystem;

namespace kestov {

struct FileChannels::Channel {
    std::string path;
    std::string key;  // normalised path, to find a path that is open twice
    std::string owner;
    ChannelMode mode = ChannelMode::Input;
    std::ofstream out;
    std::string text;  // input: the decoded file
    size_t position = 0;
};

namespace {

std::string NormalisedPath(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return path;
    return p.string();
}

std::string ReadAllBytes(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw RunTimeError(ErrorNumber::PathFileAccessError, "Path/File access error: " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        int saved = errno;
        ThrowFileError(saved == 0 ? ENOENT : saved, path);
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

FileChannels::FileChannels() = default;
FileChannels::~FileChannels() { CloseAll(); }

int FileChannels::FreeFile() const {
    int number = 1;
    while (channels_.count(number)) ++number;
    return number;
}

void FileChannels::Open(int number, const std::string& path, ChannelMode mode, const std::string& owner) {
    if (number <= 0 || channels_.count(number))
        throw RunTimeError(ErrorNumber::BadFileNumber, "Bad file name or number");
    std::string key = NormalisedPath(path);
    for (const auto& [n, channel] : channels_) {
        bool clash = channel->key == key && (channel->mode != ChannelMode::Input || mode != ChannelMode::Input);
        if (clash) throw RunTimeError(ErrorNumber::PermissionDenied, "Permission denied: " + path + " is already open");
    }
    auto channel = std::make_unique<Channel>();
    channel->path = path;
    channel->key = key;
    channel->owner = owner;
    channel->mode = mode;
    if (mode == ChannelMode::Input) {
        channel->text = DecodeFileBytes(ReadAllBytes(path));
    } else {
        std::error_code ec;
        if (fs::is_directory(path, ec))
            throw RunTimeError(ErrorNumber::PathFileAccessError, "Path/File access error: " + path);
        errno = 0;
        channel->out.open(path, std::ios::binary | (mode == ChannelMode::Append ? std::ios::app : std::ios::trunc));
        if (!channel->out) ThrowFileError(errno == 0 ? EACCES : errno, path);
    }
    channels_[number] = std::move(channel);
}

FileChannels::Channel& FileChannels::Get(int number, bool forOutput) {
    auto it = channels_.find(number);
    if (it == channels_.end()) throw RunTimeError(ErrorNumber::BadFileNumber, "Bad file name or number");
    bool isOutput = it->second->mode != ChannelMode::Input;
    if (isOutput != forOutput) throw RunTimeError(ErrorNumber::BadFileMode, "Bad file mode");
    return *it->second;
}

const FileChannels::Channel& FileChannels::Get(int number) const {
    auto it = channels_.find(number);
    if (it == channels_.end()) throw RunTimeError(ErrorNumber::BadFileNumber, "Bad file name or number");
    return *it->second;
}

bool FileChannels::Eof(int number) const {
    const Channel& channel = Get(number);
    if (channel.mode != ChannelMode::Input) return true;
    return channel.position >= channel.text.size();
}

std::string FileChannels::LineInput(int number) {
    Channel& channel = Get(number, false);
    const std::string& text = channel.text;
    if (channel.position >= text.size()) throw RunTimeError(ErrorNumber::InputPastEndOfFile, "Input past end of file");
    size_t end = text.find_first_of("\r\n", channel.position);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(channel.position, end - channel.position);
    channel.position = end;
    if (channel.position < text.size()) {
        if (text[channel.position] == '\r' && channel.position + 1 < text.size() && text[channel.position + 1] == '\n')
            channel.position += 2;
        else
            channel.position += 1;
    }
    return line;
}

std::string FileChannels::InputItem(int number) {
    Channel& channel = Get(number, false);
    const std::string& text = channel.text;
    size_t& pos = channel.position;
    if (pos >= text.size()) throw RunTimeError(ErrorNumber::InputPastEndOfFile, "Input past end of file");
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    std::string item;
    if (pos < text.size() && text[pos] == '"') {
        size_t close = text.find('"', pos + 1);
        if (close == std::string::npos) close = text.size();
        item = text.substr(pos + 1, close - pos - 1);
        pos = close < text.size() ? close + 1 : close;
        while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') ++pos;
    } else {
        size_t end = text.find_first_of(",\r\n", pos);
        if (end == std::string::npos) end = text.size();
        item = text.substr(pos, end - pos);
        pos = end;
    }
    // Consume the delimiter: a comma, or one line end.
    if (pos < text.size()) {
        if (text[pos] == ',') {
            ++pos;
        } else if (text[pos] == '\r') {
            ++pos;
            if (pos < text.size() && text[pos] == '\n') ++pos;
        } else if (text[pos] == '\n') {
            ++pos;
        }
    }
    return item;
}

void FileChannels::Print(int number, std::string_view text) {
    Channel& channel = Get(number, true);
    channel.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!channel.out) throw RunTimeError(ErrorNumber::DeviceError, "Device I/O error: " + channel.path);
}

void FileChannels::PrintLine(int number, std::string_view text) {
    Channel& channel = Get(number, true);
    channel.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    channel.out.write("\r\n", 2);
    if (!channel.out) throw RunTimeError(ErrorNumber::DeviceError, "Device I/O error: " + channel.path);
}

void FileChannels::Close(int number) {
    auto it = channels_.find(number);
    if (it == channels_.end()) return;
    std::unique_ptr<Channel> channel = std::move(it->second);
    channels_.erase(it);
    if (channel->mode != ChannelMode::Input) {
        channel->out.close();
        if (channel->out.fail()) throw RunTimeError(ErrorNumber::DeviceError, "Device I/O error: " + channel->path);
    }
}

void FileChannels::CloseAll() {
    for (auto& [number, channel] : channels_)
        if (channel->mode != ChannelMode::Input) channel->out.close();
    channels_.clear();
}

void FileChannels::CloseAllOwnedBy(const std::string& owner) {
    for (int number : OpenNumbers())
        if (OwnerOf(number) == owner) Close(number);
}

bool FileChannels::IsOpen(int number) const { return channels_.count(number) != 0; }
std::string FileChannels::PathOf(int number) const { return Get(number).path; }
std::string FileChannels::OwnerOf(int number) const { return Get(number).owner; }

std::vector<int> FileChannels::OpenNumbers() const {
    std::vector<int> numbers;
    for (const auto& [number, channel] : channels_) numbers.push_back(number);
    return numbers;
}

std::vector<std::string> ReadTextFileLines(const std::string& path) {
    std::string text = DecodeFileBytes(ReadAllBytes(path));
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    }
    return lines;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec) && !fs::is_directory(path, ec);
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

long long FileLength(const std::string& path) {
    std::error_code ec;
    if (!FileExists(path)) return -1;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

void CopyFileReplacing(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!FileExists(from)) throw RunTimeError(ErrorNumber::FileNotFound, "File not found: " + from);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) ThrowFileError(ec.value(), to);
}

bool DeleteFileIfPresent(const std::string& path) {
    std::error_code ec;
    if (!FileExists(path)) return false;
    return fs::remove(path, ec);
}

void MakeFolder(const std::string& path) {
    std::error_code ec;
    std::string trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
    if (fs::exists(trimmed, ec)) throw RunTimeError(ErrorNumber::PathFileAccessError, "Path/File access error: " + path);
    fs::create_directory(trimmed, ec);
    if (ec) ThrowFileError(ec.value(), trimmed);
}

}  // namespace kestov

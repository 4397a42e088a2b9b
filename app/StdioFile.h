// A C stream with one owner. Close() reports a failed final write; the
// destructor closes quietly, for when a failure is already on its way out.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kestrin {

class StdioFile {
public:
    // Takes ownership of file; name is used in error messages.
    StdioFile(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    StdioFile(StdioFile&& other) noexcept;
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;
    StdioFile& operator=(StdioFile&&) = delete;
    ~StdioFile();

    std::FILE* Get() const { return file_; }
    const std::string& Name() const { return name_; }

    // Errors throw std::system_error "NAME: reason".
    std::string ReadAll();
    void WriteAll(std::string_view bytes);
    void Close();

private:
    std::FILE* file_;
    std::string name_;
};

}  // namespace kestrin

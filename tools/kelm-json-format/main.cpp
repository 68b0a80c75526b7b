// kelm-json-format: lays the JSON content out in its one style (see JsonFormat.h).
//   kelm-json-format FILES...          rewrite the files that differ
//   kelm-json-format --check FILES...  change nothing; print the files that differ
// A file that is not JSON is reported as FILE:LINE:COLUMN: reason, and left as it was.
// Exits with 0 when all is well, 1 when a file differs (--check) or is not JSON or cannot be
// read or written, 2 for wrong options.
#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/kelm-json-format/JsonFormat.h"

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return text.str();
}

// Writes beside the file and renames over it, so a failed write leaves the old text whole.
bool ReplaceFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temp = path;
    temp += ".kelm-json-format";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::permissions(temp, std::filesystem::status(path).permissions(), error);
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

int Run(int argc, char** argv) {
    CLI::App cli("Lays JSON files out in the content's style, changing only their whitespace.",
                 "kelm-json-format");
    bool check = false;
    std::vector<std::string> files;
    cli.add_flag("--check", check, "change nothing; print the files that differ and exit with 1 if any");
    cli.add_option("files", files, "JSON files")->required();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error) == 0 ? 0 : 2;  // --help is no error
    }

    bool failed = false;
    for (const std::string& file : files) {
        const std::optional<std::string> text = ReadFile(file);
        if (!text) {
            std::cerr << file << ": cannot be read\n";
            failed = true;
            continue;
        }
        const tools::JsonFormatResult result = tools::FormatJson(*text);
        if (!result.ok) {
            std::cerr << file << ':' << result.line << ':' << result.column << ": " << result.error
                      << " (the file is left as it was)\n";
            failed = true;
        } else if (result.text != *text) {
            if (check) {
                std::cout << file << '\n';
                failed = true;
            } else if (!ReplaceFile(file, result.text)) {
                std::cerr << file << ": cannot be written (the file is left as it was)\n";
                failed = true;
            }
        }
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kelm-json-format: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "kelm-json-format: unknown error\n";
    }
    return 1;
}

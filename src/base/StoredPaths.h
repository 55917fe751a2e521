#pragma once
// Paths stored inside drawings and component data: drawings made on Windows write "\" between
// folders, so either separator ends a folder there. Paths of this machine's own files are
// std::filesystem paths and split at "/" alone.
#include <string_view>

// Where the file's own name begins: after the last separator of either kind.
inline size_t StoredFileNameStart(std::string_view path) {
    const size_t p = path.find_last_of("/\\");
    return p == std::string_view::npos ? 0 : p + 1;
}

// The file's name without its folder.
inline std::string_view StoredFileName(std::string_view path) {
    return path.substr(StoredFileNameStart(path));
}

// The file's name without its folder and without its last extension (".kcf").
inline std::string_view StoredFileStem(std::string_view path) {
    std::string_view name = StoredFileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

#pragma once
// A look at a shared library's ELF headers before dlopen maps it: a file cut
// short (an interrupted copy, a full disk) is mapped all the same, and the
// first touch of a missing page kills the process with SIGBUS.
#include <QString>

namespace velkora::host
{

// Empty when the file is an ELF shared object whose program headers and load
// segments all lie within the file; else why it is not, in a sentence.
QString CheckSharedLibraryFile(const QString &path);

} // namespace velkora::host

// The French text of a system error, as the program's boxes show it after the file's name.
#pragma once

#include <string>

// The reason a file operation failed with errno `error`, in French for every reason that reading
// or writing a file meets ("Aucun fichier ou dossier de ce nom", "Permission refusée", ...), the C
// library's own text for any other.
std::string SystemReason(int error);

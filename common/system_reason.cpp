// The French text of a system error, as the program's boxes show it after the file's name.
#include "common/system_reason.h"

#include <cerrno>
#include <cstring>

// Each errno that reading or writing a file meets gets a fixed French text. EACCES and EPERM share
// one text, as do EMFILE and ENFILE, so the boxes show the same words for either cause.
std::string SystemReason(int error) {
    switch (error) {
        case ENOENT:
            return "Aucun fichier ou dossier de ce nom";
        case EACCES:
        case EPERM:
            return "Permission refusée";
        case EROFS:
            return "Système de fichiers en lecture seule";
        case ENOSPC:
            return "Plus de place sur le disque";
        case EDQUOT:
            return "Quota d'espace disque dépassé";
        case EISDIR:
            return "C'est un dossier";
        case ENOTDIR:
            return "Un élément du chemin n'est pas un dossier";
        case ENAMETOOLONG:
            return "Nom de fichier trop long";
        case ELOOP:
            return "Trop de niveaux de liens symboliques";
        case EIO:
            return "Erreur d'entrée/sortie";
        case EFBIG:
            return "Fichier trop volumineux";
        case EMFILE:
        case ENFILE:
            return "Trop de fichiers ouverts";
        // Any other errno falls back on strerror, whose text comes from the C library in its own
        // message language rather than from this table.
        default:
            return std::strerror(error);
    }
}

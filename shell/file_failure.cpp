// The message boxes of a file that could not be written or read: the file's name and the reason.
#include "shell/file_failure.h"

#include <cerrno>
#include <string>

#include "common/system_reason.h"
#include "common/text_conversion.h"
#include "fitdata/fit_data.h"
#include "framework/framework.h"

namespace {

// With an owner window the box is shown by that window; without one, the framework's own box is
// used.
void ShowFileBox(CWnd* owner, const std::wstring& text, UINT type) {
    if (owner != nullptr) {
        owner->MessageBox(text.c_str(), L"Kurvomat", type);
    } else {
        AfxMessageBox(text.c_str(), type);
    }
}

}  // namespace

bool CheckSaved(CWnd* owner, int answer, LPCTSTR path) {
    if (answer == 0) return true;
    // errno is taken before the text is built, since the string and conversion calls that follow
    // could change it.
    const int error = errno;
    ShowFileBox(owner,
                L"Impossible d'enregistrer le fichier " + std::wstring(path) + L" : " +
                    NarrowToWide(SystemReason(error)),
                MB_OK | MB_ICONERROR);
    return false;
}

// A nonzero answer shows the reason and answers false; otherwise up to two information boxes may
// follow, and the answer stays true even when points were cut short or the function was dropped.
bool CheckRead(CWnd* owner, int answer, LPCTSTR path, const ReadNote& note, int pointsRead) {
    if (answer != 0) {
        ShowFileBox(owner,
                    L"Impossible de lire le fichier " + std::wstring(path) + L" : " +
                        NarrowToWide(note.reason),
                    MB_OK | MB_ICONERROR);
        return false;
    }
    if (note.stopLine > 0) {
        // French counts 0 and 1 as singular: 0 gives "0 point lu", 1 gives "1 point lu", 2 gives
        // "2 points lus".
        const std::wstring read = pointsRead >= 2 ? L" points lus" : L" point lu";
        ShowFileBox(owner,
                    std::to_wstring(pointsRead) + read + L" dans le fichier " + path +
                        L" ; la lecture s'est arrêtée à la ligne " +
                        std::to_wstring(note.stopLine) + L" : « " + NarrowToWide(note.stopText) +
                        L" »",
                    MB_OK | MB_ICONINFORMATION);
    }
    // The points are kept even when the formula fails to compile.
    if (!note.formulaError.empty()) {
        ShowFileBox(owner,
                    L"Le fichier " + std::wstring(path) +
                        L" est lu sans sa fonction, qui ne se compile pas : " +
                        NarrowToWide(note.formulaError),
                    MB_OK | MB_ICONINFORMATION);
    }
    return true;
}

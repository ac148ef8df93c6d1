// The headless backend: no display, a pinned screen and font, a clock moved by the test, and
// every modal thing (dialogs, message boxes, file and print dialogs) answered from the test
// driver's script. All of its factories are in this file.
#include "framework/headless/platform.h"

#include <algorithm>
#include <string>

#include "common/text_conversion.h"
#include "framework/core.h"
#include "framework/dialog.h"
#include "framework/headless/driver_state.h"

namespace headless {
namespace {

// Converts wide text with WideToNarrow so it can be joined into the driver's error messages, which
// are std::string.
std::string Narrow(const std::wstring& text) {
    return WideToNarrow(text);
}

// A device that records what is drawn on it.
class RecordingDevice : public framework::PaintDevice {
  public:
    // The size and resolution are fixed at construction. Size and DotsPerInch only report them,
    // and drawing changes neither.
    RecordingDevice(CSize size, CSize dpi) : size_(size), dpi_(dpi) {}
    void Line(int x0, int y0, int x1, int y1) override {
        // A line is recorded as a rectangle whose corners are its two end points.
        ops.push_back({DrawOp::kLine, CRect(x0, y0, x1, y1)});
    }
    void InvertRect(const RECT& rect) override { ops.push_back({DrawOp::kInvert, CRect(rect)}); }
    CSize Size() const override { return size_; }
    CSize DotsPerInch() const override { return dpi_; }
    // Drawing operations in the order they were made. PaintNow moves them into the paint log.
    std::vector<DrawOp> ops;

  private:
    CSize size_;
    CSize dpi_;
};

// A print job on the driver's printer page; each page is recorded.
class RecordingPrintJob : public framework::PrintJob {
  public:
    // portrait is the page size in portrait orientation, as supplied with the dpi by the driver.
    // The orientation can change later through SetOrientation.
    RecordingPrintJob(CSize portrait, int dpi, int orientation)
        : portrait_(portrait), dpi_(dpi), orientation_(orientation) {}
    // Each page starts a new log whose size follows the orientation in force when the page begins,
    // so changing orientation between pages gives pages of different sizes. StartPage never fails.
    bool StartPage() override {
        PaintLog page;
        page.size = Size();
        pages.push_back(page);
        inPage_ = true;
        return true;
    }
    // After EndPage, drawing is dropped until the next StartPage.
    void EndPage() override { inPage_ = false; }
    void SetOrientation(int orientation) override { orientation_ = orientation; }
    // Landscape swaps width and height: a 2480 by 3508 portrait page reports 3508 by 2480. Any
    // other orientation value gives the portrait size.
    CSize Size() const override {
        return orientation_ == DMORIENT_LANDSCAPE ? CSize(portrait_.cy, portrait_.cx) : portrait_;
    }
    CSize DotsPerInch() const override { return CSize(dpi_, dpi_); }
    void Line(int x0, int y0, int x1, int y1) override {
        // Drawing before the first StartPage or between pages is discarded, which also keeps
        // pages.back() from being reached on an empty list.
        if (inPage_) pages.back().ops.push_back({DrawOp::kLine, CRect(x0, y0, x1, y1)});
    }
    void InvertRect(const RECT& rect) override {
        if (inPage_) pages.back().ops.push_back({DrawOp::kInvert, CRect(rect)});
    }
    std::vector<PaintLog> pages;

  private:
    CSize portrait_;
    int dpi_;
    int orientation_;
    bool inPage_ = false;
};

// Names a script entry's kind for the driver's error messages. The final return covers a value
// outside the enumeration.
const char* KindName(ScriptEntry::Kind kind) {
    switch (kind) {
        case ScriptEntry::kDialog:
            return "a dialog script";
        case ScriptEntry::kMessageBox:
            return "a message-box answer";
        case ScriptEntry::kFileDialog:
            return "a file-dialog answer";
        case ScriptEntry::kPrintDialog:
            return "a print-dialog answer";
    }
    return "?";
}

// Whether a scripted answer is one of the buttons the box's type shows. Only the button-set bits
// under MB_TYPEMASK count, so icon and default-button flags don't matter. A type outside the six
// listed sets accepts no answer.
bool AnswerFits(UINT type, int answer) {
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            return answer == IDOK;
        case MB_OKCANCEL:
            return answer == IDOK || answer == IDCANCEL;
        case MB_YESNO:
            return answer == IDYES || answer == IDNO;
        case MB_YESNOCANCEL:
            return answer == IDYES || answer == IDNO || answer == IDCANCEL;
        case MB_RETRYCANCEL:
            return answer == IDRETRY || answer == IDCANCEL;
        case MB_ABORTRETRYIGNORE:
            return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
        default:
            return false;
    }
}

// What a box answers when nobody scripted it: its cancelling button.
int SafeAnswer(UINT type) {
    // MB_OKCANCEL, MB_YESNOCANCEL, MB_RETRYCANCEL and any unlisted type give IDCANCEL. A yes/no
    // box says no, and abort/retry/ignore says abort.
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDCANCEL;
    }
}

}  // namespace

// Every call reads or writes the driver's DriverState through State(). This lets the test see each
// recorded paint, dialog, box and print job. Each modal request consumes the entry at the front of
// the driver's queue.
class HeadlessBackend : public framework::Backend {
  public:
    explicit HeadlessBackend(Driver& driver) : driver_(driver) {}

    // The screen and the per-character width come from the driver's state, so layout comes out the
    // same on every machine.
    CRect ScreenRect() const override { return State().screen; }
    int TextWidth(const std::wstring& text) const override {
        // Every character counts the same: with charWidth 8, "Save" measures 32. The count is of
        // wchar_t units, not of visible characters.
        return State().charWidth * static_cast<int>(text.size());
    }
    // A key counts as locked only if the test put its virtual-key code into the locked set.
    bool KeyLocked(UINT virtualKey) const override { return State().locked.count(virtualKey) > 0; }
    // waitCursorShows counts each time the cursor was turned on, while waitCursorShown holds only
    // the latest state.
    void SetWaitCursor(bool shown) override {
        if (shown) ++State().waitCursorShows;
        State().waitCursorShown = shown;
    }

    // Paints the window at once on a 96 dpi device the size of its client area and stores the
    // result. The log is tagged with the top-level window's dialog id (0 without one) and, for a
    // child window, its own control id (0 otherwise).
    void PaintNow(HWND hwnd) override {
        RecordingDevice device(framework::ClientRect(hwnd).Size(), CSize(96, 96));
        framework::PaintWindow(hwnd, device);
        PaintLog log;
        HWND top = framework::TopLevelOf(hwnd);
        log.dialogId = top ? top->dialogId : 0;
        log.controlId = hwnd->parent ? hwnd->id : 0;
        log.size = device.Size();
        log.ops = std::move(device.ops);
        auto& paints = State().paints;
        // Old paints are dropped so a long test keeps a bounded record.
        if (paints.size() >= 4000) paints.erase(paints.begin(), paints.begin() + 1000);
        paints.push_back(std::move(log));
    }

    // Runs the dialog's script in place of a message loop. The front queue entry must be a dialog
    // script whose templateId_ is 0 (any dialog) or this dialog's id. Otherwise an error is
    // recorded, the queue is left as it is, and the dialog ends at once with IDABORT.
    void RunModalLoop(HWND dialog, const std::function<bool()>& ended) override {
        DriverState& state = State();
        const int id = dialog->dialogId;
        state.dialogsOpened.push_back(id);
        if (state.queue.empty() || state.queue.front().kind != ScriptEntry::kDialog ||
            (state.queue.front().script.templateId_ != 0 &&
             state.queue.front().script.templateId_ != id)) {
            // The error names what was queued instead: nothing, another kind of entry, or a script
            // for another dialog id.
            std::string expected =
                state.queue.empty() ? std::string("nothing") : KindName(state.queue.front().kind);
            if (!state.queue.empty() && state.queue.front().kind == ScriptEntry::kDialog)
                expected =
                    "a script for dialog " + std::to_string(state.queue.front().script.templateId_);
            driver_.AddError("dialog " + std::to_string(id) + " opened, but " + expected +
                             " was queued");
            EndModal(dialog, IDABORT);
            return;
        }
        // The steps are moved out before the entry is popped, so a step that opens a nested dialog
        // finds the next entry at the front.
        const auto steps = std::move(state.queue.front().script.steps_);
        state.queue.pop_front();
        // Idle processing runs before the first step and after each one, so every step acts on a
        // settled dialog.
        framework::RunIdle();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // A dialog that ends early leaves steps unrun. With 5 steps and the end seen before
            // step 3 (i is 2), the error says 3 were not run.
            if (ended()) {
                driver_.AddError("dialog " + std::to_string(id) + " ended with " +
                                 std::to_string(steps.size() - i) + " scripted step(s) not run");
                break;
            }
            // A step reports a failure as non-empty text. The error is recorded with the step's
            // one-based number, and the remaining steps still run.
            const std::string error = steps[i](driver_, dialog);
            if (!error.empty())
                driver_.AddError("dialog " + std::to_string(id) + ", step " +
                                 std::to_string(i + 1) + ": " + error);
            framework::RunIdle();
        }
        // A dialog still open after its last step is forced closed with IDABORT so that the call
        // returns.
        if (!ended()) {
            driver_.AddError("dialog " + std::to_string(id) +
                             ": the script ran out and the dialog was still open");
            EndModal(dialog, IDABORT);
        }
    }

    // Time comes only from the driver's clock, which the test advances.
    std::uint64_t NowMs() const override { return State().now; }

    // Answers from the front queue entry when it is a message-box answer. If the box's buttons
    // cannot give that answer, or no such entry is queued, an error is recorded and SafeAnswer is
    // used. Each box is recorded with its answer and the number of paints made before it was
    // shown.
    int MessageBox(const framework::MessageBoxRequest& request) override {
        DriverState& state = State();
        MessageBoxRecord record{request.text, request.caption, request.type, 0,
                                state.paints.size()};
        if (!state.queue.empty() && state.queue.front().kind == ScriptEntry::kMessageBox) {
            record.answer = state.queue.front().answer;
            state.queue.pop_front();
            if (!AnswerFits(request.type, record.answer)) {
                driver_.AddError("message box \"" + Narrow(request.text) + "\" cannot answer " +
                                 std::to_string(record.answer));
                record.answer = SafeAnswer(request.type);
            }
        } else {
            driver_.AddError("message box \"" + Narrow(request.text) + "\" shown, but " +
                             (state.queue.empty() ? std::string("nothing")
                                                  : KindName(state.queue.front().kind)) +
                             " was queued");
            record.answer = SafeAnswer(request.type);
        }
        state.messageBoxes.push_back(record);
        return record.answer;
    }

    framework::FileDialogAnswer RunFileDialog(
        const framework::FileDialogRequest& request) override {
        DriverState& state = State();
        // The record copies the request. Its ok and path are filled from the answer at the end.
        FileDialogRecord record{request.open,
                                request.title,
                                request.filters,
                                request.filterIndex,
                                request.defaultExtension,
                                request.initialName,
                                request.flags,
                                false,
                                L""};
        // With no file-dialog entry queued, the answer keeps its default values and an error is
        // recorded.
        framework::FileDialogAnswer answer;
        if (!state.queue.empty() && state.queue.front().kind == ScriptEntry::kFileDialog) {
            const ScriptEntry& entry = state.queue.front();
            answer.ok = entry.ok;
            answer.path = entry.path;
            answer.filterIndex = entry.filterIndex;
            state.queue.pop_front();
            // A chosen filter must be one-based and within the request's list: with 3 filters only
            // 1 to 3 pass. A bad index records an error and turns the answer into a cancel. A
            // cancelled answer, or a request with no filters, skips the check.
            const int filters = static_cast<int>(request.filters.size());
            if (answer.ok && filters > 0 &&
                (answer.filterIndex < 1 || answer.filterIndex > filters)) {
                driver_.AddError("file dialog \"" + Narrow(request.title) + "\" has no filter " +
                                 std::to_string(answer.filterIndex));
                answer.ok = false;
            }
        } else {
            driver_.AddError("file dialog \"" + Narrow(request.title) + "\" shown, but " +
                             (state.queue.empty() ? std::string("nothing")
                                                  : KindName(state.queue.front().kind)) +
                             " was queued");
        }
        record.ok = answer.ok;
        record.path = answer.path;
        state.fileDialogs.push_back(record);
        return answer;
    }

    framework::PrintDialogAnswer RunPrintDialog(
        const framework::PrintDialogRequest& request) override {
        DriverState& state = State();
        // The record keeps the orientation the program asked for, so a test can compare it with
        // what the script answered.
        PrintDialogRecord record{request.setupOnly, request.flags, request.devMode.dmOrientation,
                                 false};
        framework::PrintDialogAnswer answer;
        // The answer starts from the request's DEVMODE, so fields the script does not set come
        // back unchanged.
        answer.devMode = request.devMode;
        if (!state.queue.empty() && state.queue.front().kind == ScriptEntry::kPrintDialog) {
            const ScriptEntry& entry = state.queue.front();
            answer.ok = entry.ok;
            // An orientation of 0 leaves the request's orientation alone. Any other value is
            // written and marked with DM_ORIENTATION, which is the flag RunPrintJob checks before
            // using it.
            if (entry.orientation != 0) {
                answer.devMode.dmOrientation = entry.orientation;
                answer.devMode.dmFields |= DM_ORIENTATION;
            }
            state.queue.pop_front();
        } else {
            driver_.AddError(std::string("print dialog shown, but ") +
                             (state.queue.empty() ? std::string("nothing")
                                                  : KindName(state.queue.front().kind)) +
                             " was queued");
        }
        record.ok = answer.ok;
        state.printDialogs.push_back(record);
        return answer;
    }

    // Returns false without rendering when the test sets printerFails. Otherwise render draws into
    // a recording job on the driver's printer page, and the pages are stored with the preview flag
    // and the document name.
    bool RunPrintJob(const DEVMODE& devMode, const std::wstring& documentName, bool preview,
                     const std::function<void(framework::PrintJob&)>& render) override {
        DriverState& state = State();
        if (state.printerFails) return false;
        // The orientation counts only when the DEVMODE marks it as set; otherwise the page is
        // portrait.
        const int orientation =
            (devMode.dmFields & DM_ORIENTATION) ? devMode.dmOrientation : DMORIENT_PORTRAIT;
        RecordingPrintJob job(state.printerPage, state.printerDpi, orientation);
        render(job);
        state.printJobs.push_back({preview, documentName, std::move(job.pages)});
        return true;
    }

    // The request is recorded as "verb file" even when shellFails makes the call report failure.
    bool ShellExecute(const std::string& verb, const std::string& file) override {
        State().shellRequests.push_back(verb + " " + file);
        return !State().shellFails;
    }

  private:
    // driver_.state_ is dereferenced on every call, so the driver must hold a state for as long as
    // the backend is used.
    DriverState& State() const { return *driver_.state_; }

    // Only a window backed by a CDialog can be ended; for any other window nothing happens.
    static void EndModal(HWND dialog, int result) {
        if (auto* d = dynamic_cast<CDialog*>(dialog->wnd)) d->EndDialog(result);
    }

    Driver& driver_;
};

// The backend keeps a reference to the driver, so the driver must outlive it.
std::unique_ptr<framework::Backend> CreateHeadlessBackend(Driver& driver) {
    return std::make_unique<HeadlessBackend>(driver);
}

}  // namespace headless

// The framework's core: window records, message delivery, controls' own processing, geometry,
// invalidation and painting, timers, modal loops, message boxes and the wait cursor.
#include "framework/core.h"

#include <algorithm>

#include "common/assert.h"
#include "framework/app.h"
#include "framework/dialog.h"
#include "framework/frame.h"
#include "framework/wnd.h"

namespace framework {
namespace {

// A pending timer. It fires at `due`, in backend milliseconds, and then every `period`. When
// several timers are due at the same moment, the lowest `order` fires first; `order` is renewed
// from Core::timerOrder at each set and each firing.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    std::uint64_t due;
    std::uint64_t order;
    TIMERPROC callback;
};

// One message in delivery. Send stacks these in Core::messages, so CurrentMessage can find the
// innermost message of a window during nested sends.
struct CurrentMsg {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A window in its WM_PAINT and the device it draws on. PaintWindow stacks these for
// CurrentPaintDevice.
struct PaintTarget {
    HWND hwnd;
    PaintDevice* device;
};

// All of the core's state. `records` owns every record made, including dead ones, until ResetCore.
// `lockout` and `modal` are pushed and popped in pairs. `waitCount` counts the BeginWait calls
// still open.
struct Core {
    std::vector<std::unique_ptr<HWND__>> records;
    HWND desktop = nullptr;
    std::vector<Timer> timers;
    std::uint64_t timerOrder = 0;
    std::vector<CurrentMsg> messages;
    std::vector<PaintTarget> paints;
    std::vector<HWND> lockout;
    std::vector<CDialog*> modal;
    int waitCount = 0;
    bool quit = false;
    UINT mouseButtons = 0;
    HWND capture = nullptr;
};

// Never destroyed: the application object may still shut down during static destruction.
Core& TheCore() {
    static Core& core = *new Core;
    return core;
}

// Null-safe class test that KindOf relies on.
bool ClassIs(HWND hwnd, const wchar_t* name) {
    return hwnd && SameClassName(hwnd->className, name);
}

}  // namespace

// Folds only ASCII A to Z and walks `name`, failing once className runs out, then requires equal
// length. For example, "button" matches "Button". "Buttons" fails because `i` stops at 6 while the
// size is 7.
bool SameClassName(const std::wstring& className, const wchar_t* name) {
    std::size_t i = 0;
    for (; name[i] != L'\0'; ++i) {
        if (i >= className.size()) return false;
        wchar_t a = className[i], b = name[i];
        if (a >= L'A' && a <= L'Z') a = static_cast<wchar_t>(a - L'A' + L'a');
        if (b >= L'A' && b <= L'Z') b = static_cast<wchar_t>(b - L'A' + L'a');
        if (a != b) return false;
    }
    return i == className.size();
}

// The first match wins. The desktop record that DesktopWindow makes carries "#32769", which maps
// to kDesktop here.
WindowKind KindOf(HWND hwnd) {
    if (!hwnd) return WindowKind::kOther;
    if (ClassIs(hwnd, L"Button")) return WindowKind::kButton;
    if (ClassIs(hwnd, L"Edit")) return WindowKind::kEdit;
    if (ClassIs(hwnd, L"Static")) return WindowKind::kStatic;
    if (ClassIs(hwnd, L"ListBox")) return WindowKind::kListBox;
    if (ClassIs(hwnd, L"#32770")) return WindowKind::kDialog;
    if (ClassIs(hwnd, L"#32769")) return WindowKind::kDesktop;
    return WindowKind::kOther;
}

bool IsAlive(HWND hwnd) {
    return hwnd && hwnd->alive;
}

// `visible` and `enabled` start from the WS_VISIBLE and WS_DISABLED bits. `owner` is kept only for
// a record without a parent. The core owns the record, so the handle stays valid memory until
// ResetCore. The backend hears of the window only after it is linked into its parent's children.
HWND CreateRecord(const std::wstring& className, const std::wstring& text, DWORD style,
                  DWORD exStyle, const CRect& rect, HWND parent, HWND owner, int id) {
    auto record = std::make_unique<HWND__>();
    record->className = className;
    record->text = text;
    record->style = style;
    record->exStyle = exStyle;
    record->rect = rect;
    record->visible = (style & WS_VISIBLE) != 0;
    record->enabled = (style & WS_DISABLED) == 0;
    record->id = id;
    record->parent = parent;
    record->owner = parent ? nullptr : owner;
    HWND hwnd = record.get();
    TheCore().records.push_back(std::move(record));
    if (parent) parent->children.push_back(hwnd);
    if (HasBackend()) CurrentBackend().WindowCreated(hwnd);
    return hwnd;
}

void DestroyRecord(HWND hwnd) {
    if (!IsAlive(hwnd)) return;
    Send(hwnd, WM_DESTROY);
    // The children go first; each may delete its object.
    const std::vector<HWND> children = hwnd->children;
    for (HWND child : children) DestroyRecord(child);
    // A WM_DESTROY handler or a child's teardown may already have destroyed this window through a
    // nested call, so the teardown is not done twice.
    if (!hwnd->alive) return;
    hwnd->alive = false;
    hwnd->visible = false;
    // The capture and every timer of the window are dropped, so no later mouse or timer message
    // targets a dead record.
    if (TheCore().capture == hwnd) TheCore().capture = nullptr;
    auto& timers = TheCore().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
    if (hwnd->parent) {
        auto& siblings = hwnd->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    if (HasBackend()) CurrentBackend().WindowDestroyed(hwnd);
    // Destroying the main window clears m_pMainWnd and raises the flag that QuitRequested reports.
    if (CWinApp* app = AfxGetApp()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd == hwnd) {
            app->m_pMainWnd = nullptr;
            TheCore().quit = true;
        }
    }
    if (hwnd->standIn) hwnd->standIn->m_hWnd = nullptr;
    // The object is detached before PostNcDestroy, which may delete it; nothing touches `wnd`
    // after that call.
    CWnd* wnd = hwnd->wnd;
    hwnd->wnd = nullptr;
    if (wnd) {
        wnd->m_hWnd = nullptr;
        FrameworkAccess::PostNcDestroy(wnd);
    }
}

// Only parentless records are destroyed, and each takes its children with it. Clearing `records`
// then frees the memory, so every handle from the run dangles afterwards.
void ResetCore() {
    Core& core = TheCore();
    // By index: a window's last messages may still make records (the desktop).
    for (std::size_t i = 0; i < core.records.size(); ++i)
        if (core.records[i]->alive && !core.records[i]->parent)
            DestroyRecord(core.records[i].get());
    core.records.clear();
    core.desktop = nullptr;
    core.timers.clear();
    core.messages.clear();
    core.paints.clear();
    core.lockout.clear();
    core.modal.clear();
    core.waitCount = 0;
    core.quit = false;
    core.mouseButtons = 0;
    core.capture = nullptr;
}

// A dead window answers 0 with no dispatch. The message stays stacked for the whole handling,
// nested sends included, so CurrentMessage can find it. An attached object receives it through
// Dispatch; otherwise DefaultProcessing handles it.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsAlive(hwnd)) return 0;
    Core& core = TheCore();
    core.messages.push_back({hwnd, message, wParam, lParam});
    LRESULT result = hwnd->wnd ? FrameworkAccess::Dispatch(hwnd->wnd, message, wParam, lParam)
                               : DefaultProcessing(hwnd, message, wParam, lParam);
    core.messages.pop_back();
    return result;
}

// The search starts from the top of the stack, so the innermost message of this window wins over
// an outer one to the same window.
bool CurrentMessage(HWND hwnd, UINT& message, WPARAM& wParam, LPARAM& lParam) {
    const auto& messages = TheCore().messages;
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (it->hwnd == hwnd) {
            message = it->message;
            wParam = it->wParam;
            lParam = it->lParam;
            return true;
        }
    }
    return false;
}

void NotifyParent(HWND control, UINT code) {
    if (!IsAlive(control) || !control->parent) return;
    // wParam packs the control id in the low word and the code in the high word; lParam is the
    // control's handle. Nothing is sent for a dead control or one without a parent.
    Send(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(control->id), code),
         reinterpret_cast<LPARAM>(control));
}

// The backend sees the new text before the parent handles EN_UPDATE and EN_CHANGE. Only edits
// notify; other kinds change silently.
void SetText(HWND hwnd, const std::wstring& text) {
    if (!IsAlive(hwnd)) return;
    hwnd->text = text;
    if (HasBackend()) CurrentBackend().WindowChanged(hwnd);
    if (KindOf(hwnd) == WindowKind::kEdit) {
        NotifyParent(hwnd, EN_UPDATE);
        NotifyParent(hwnd, EN_CHANGE);
    }
}

// Unlike SetText, no notification goes to the parent.
void SetCheck(HWND hwnd, int check) {
    if (!IsAlive(hwnd)) return;
    hwnd->check = check;
    if (HasBackend()) CurrentBackend().WindowChanged(hwnd);
}

// Only three messages have behaviour; every other message answers 0. Because WM_PAINT validates, a
// window without its own paint handler stops being invalid once painted.
LRESULT DefaultProcessing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            ValidateRecord(hwnd);
            return 0;
        case WM_CLOSE:
            // Top-level windows without a handler of their own go away.
            DestroyRecord(hwnd);
            return 0;
        case WM_SETTEXT:
            // A null lParam sets empty text.
            SetText(hwnd, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
            return TRUE;
        default:
            break;
    }
    (void)wParam;
    return 0;
}

// Geometry

HWND DesktopWindow() {
    // The desktop record is made on first use and again once it has died. Its rect is refreshed on
    // each call from the backend's screen, or set to 1920 x 1080 when there is no backend.
    Core& core = TheCore();
    if (!IsAlive(core.desktop)) {
        core.desktop = CreateRecord(L"#32769", L"", WS_VISIBLE, 0, CRect(), nullptr, nullptr, 0);
    }
    core.desktop->rect = HasBackend() ? CurrentBackend().ScreenRect() : CRect(0, 0, 1920, 1080);
    return core.desktop;
}

// Only one frame applies, in order: WS_THICKFRAME, then a dialog frame, then WS_BORDER. A caption
// needs both bits of WS_CAPTION. Example: sizing frame 4, caption 20, menu bar 19, no client edge
// gives left, right and bottom 4, and top 4 + 20 + 19 = 43.
Insets NonClientInsets(HWND hwnd) {
    Insets in;
    if (!hwnd) return in;
    const Metrics m = HasBackend() ? CurrentBackend().WindowMetrics() : Metrics{};
    int frame = 0;
    if (hwnd->style & WS_THICKFRAME)
        frame = m.sizingFrame;
    else if ((hwnd->style & WS_DLGFRAME) || (hwnd->style & DS_MODALFRAME) ||
             (hwnd->exStyle & WS_EX_DLGMODALFRAME))
        frame = m.dialogFrame;
    else if (hwnd->style & WS_BORDER)
        frame = m.border;
    in.left = in.right = in.top = in.bottom = frame;
    if ((hwnd->style & WS_CAPTION) == WS_CAPTION) in.top += m.captionHeight;
    if (hwnd->hasMenu) in.top += m.menuBarHeight;
    if (hwnd->exStyle & WS_EX_CLIENTEDGE) {
        in.left += m.clientEdge;
        in.right += m.clientEdge;
        in.top += m.clientEdge;
        in.bottom += m.clientEdge;
    }
    return in;
}

// The client area's top-left in screen coordinates is the window rect's corner plus the left and
// top insets.
CPoint ClientOrigin(HWND hwnd) {
    const CRect r = ScreenWindowRect(hwnd);
    const Insets in = NonClientInsets(hwnd);
    return CPoint(r.left + in.left, r.top + in.top);
}

// This recurses through ClientOrigin, adding each ancestor's client origin. Example: a top-level
// window at (100, 50) with left 4 and top 43 insets puts a child at (10, 10) on screen at (114,
// 103).
CRect ScreenWindowRect(HWND hwnd) {
    if (!hwnd) return CRect();
    if (KindOf(hwnd) == WindowKind::kDesktop) return DesktopWindow()->rect;
    CRect r = hwnd->rect;
    if (hwnd->parent) {
        const CPoint origin = ClientOrigin(hwnd->parent);
        r.OffsetRect(origin.x, origin.y);
    }
    return r;
}

// The result always starts at (0, 0). Its size is the window's size minus the insets, clamped at
// zero.
CRect ClientRect(HWND hwnd) {
    if (!hwnd) return CRect();
    const CRect r = KindOf(hwnd) == WindowKind::kDesktop ? DesktopWindow()->rect : hwnd->rect;
    const Insets in = NonClientInsets(hwnd);
    return CRect(0, 0, std::max(0, r.Width() - in.left - in.right),
                 std::max(0, r.Height() - in.top - in.bottom));
}

void MoveRecord(HWND hwnd, const CRect& rect, bool repaint) {
    // A move to where the window already is changes nothing and repaints nothing.
    if (!IsAlive(hwnd) || rect == hwnd->rect) return;
    // WM_SIZE goes out only when the width or height changes, and it carries the client size, not
    // the window size; a pure move sends none.
    const bool resized = rect.Width() != hwnd->rect.Width() || rect.Height() != hwnd->rect.Height();
    hwnd->rect = rect;
    if (HasBackend()) CurrentBackend().WindowChanged(hwnd);
    if (resized) {
        const CRect client = ClientRect(hwnd);
        Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    if (repaint) InvalidateRecord(hwnd, true, true);
}

// Follows only `parent`, never `owner`.
HWND TopLevelOf(HWND hwnd) {
    while (hwnd && hwnd->parent) hwnd = hwnd->parent;
    return hwnd;
}

// Searches direct children only and returns the first live match in creation order.
HWND FindChild(HWND parent, int id) {
    if (!IsAlive(parent)) return nullptr;
    for (HWND child : parent->children)
        if (child->alive && child->id == id) return child;
    return nullptr;
}

// A window counts only if it and every ancestor are alive and visible; IsEnabledChain applies the
// same rule to `enabled`.
bool IsShownOnScreen(HWND hwnd) {
    for (; hwnd; hwnd = hwnd->parent)
        if (!hwnd->alive || !hwnd->visible) return false;
    return true;
}

bool IsEnabledChain(HWND hwnd) {
    for (; hwnd; hwnd = hwnd->parent)
        if (!hwnd->alive || !hwnd->enabled) return false;
    return true;
}

// Invalidation and painting

void InvalidateRecord(HWND hwnd, bool erase, bool children) {
    // `erase` accumulates and stays set until ValidateRecord. With `children`, the whole subtree
    // is marked.
    if (!IsAlive(hwnd)) return;
    hwnd->invalid = true;
    hwnd->erase = hwnd->erase || erase;
    if (HasBackend()) CurrentBackend().WindowInvalidated(hwnd);
    if (children)
        for (HWND child : hwnd->children) InvalidateRecord(child, erase, true);
}

void ValidateRecord(HWND hwnd) {
    if (!IsAlive(hwnd)) return;
    hwnd->invalid = false;
    hwnd->erase = false;
}

void UpdateRecord(HWND hwnd) {
    if (!IsAlive(hwnd) || !IsShownOnScreen(hwnd)) return;
    // The window first, then its children, as the platform's update does.
    if (hwnd->invalid && HasBackend()) CurrentBackend().PaintNow(hwnd);
    // The loop runs over a copy, as painting may change the list of children.
    const std::vector<HWND> children = hwnd->children;
    for (HWND child : children) UpdateRecord(child);
}

// Returns the innermost device pushed for this window, and nullptr outside its WM_PAINT.
PaintDevice* CurrentPaintDevice(HWND hwnd) {
    const auto& paints = TheCore().paints;
    for (auto it = paints.rbegin(); it != paints.rend(); ++it)
        if (it->hwnd == hwnd) return it->device;
    return nullptr;
}

void PaintWindow(HWND hwnd, PaintDevice& device) {
    if (!IsAlive(hwnd)) return;
    Core& core = TheCore();
    core.paints.push_back({hwnd, &device});
    // The handler's CPaintDC (or the default processing) validates the window; what the
    // handler invalidates again is painted at a later idle time.
    Send(hwnd, WM_PAINT);
    core.paints.pop_back();
}

namespace {

// These come in creation order. A parent must exist before CreateRecord links a child to it, so
// parents come before their children.
std::vector<HWND> InvalidShownWindows() {
    std::vector<HWND> invalid;
    for (auto& record : TheCore().records)
        if (record->alive && record->invalid && IsShownOnScreen(record.get()))
            invalid.push_back(record.get());
    return invalid;
}

}  // namespace

void PaintInvalidWindows() {
    // Parents before their children.
    for (HWND hwnd : InvalidShownWindows())
        if (hwnd->alive && hwnd->invalid && HasBackend()) CurrentBackend().PaintNow(hwnd);
}

// Answers true when a shown window is still invalid after painting, that is, when a handler
// invalidated it again.
bool RunIdle() {
    if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
    PaintInvalidWindows();
    return !InvalidShownWindows().empty();
}

// Timers

UINT_PTR SetTimerRecord(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC callback) {
    // Setting an existing (window, id) pair replaces it and restarts its period. An elapse of 0
    // becomes 1 ms; for example, now 1000 gives due 1001.
    if (!IsAlive(hwnd)) return 0;
    Core& core = TheCore();
    const std::uint64_t now = HasBackend() ? CurrentBackend().NowMs() : 0;
    const UINT period = std::max<UINT>(elapseMs, 1);
    auto it = std::find_if(core.timers.begin(), core.timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != core.timers.end()) core.timers.erase(it);
    core.timers.push_back({hwnd, id, period, now + period, ++core.timerOrder, callback});
    // The timer just added guarantees NextTimerDue has a value.
    if (HasBackend()) CurrentBackend().TimersChanged(*NextTimerDue());
    return id == 0 ? 1 : id;
}

bool KillTimerRecord(HWND hwnd, UINT_PTR id) {
    Core& core = TheCore();
    auto it = std::find_if(core.timers.begin(), core.timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == core.timers.end()) return false;
    core.timers.erase(it);
    // With no timer left, the backend is told 0.
    if (HasBackend()) CurrentBackend().TimersChanged(NextTimerDue().value_or(0));
    return true;
}

std::optional<std::uint64_t> NextTimerDue() {
    const auto& timers = TheCore().timers;
    if (timers.empty()) return std::nullopt;
    std::uint64_t due = timers.front().due;
    for (const Timer& t : timers) due = std::min(due, t.due);
    return due;
}

// Fires at most one timer per call: the earliest due at or before nowMs, with ties going to the
// lowest order. It is copied because the callback or handler may set or kill timers, which moves
// the vector's elements.
bool DeliverNextTimer(std::uint64_t nowMs) {
    Core& core = TheCore();
    const Timer* next = nullptr;
    for (const Timer& t : core.timers)
        if (t.due <= nowMs &&
            (!next || t.due < next->due || (t.due == next->due && t.order < next->order)))
            next = &t;
    if (!next) return false;
    const Timer fired = *next;
    for (Timer& t : core.timers) {
        if (t.hwnd == fired.hwnd && t.id == fired.id) {
            // Periods missed while nothing ran are not made up (the platform coalesces them).
            t.due = std::max(fired.due + fired.period, nowMs + 1);
            t.order = ++core.timerOrder;
        }
    }
    if (fired.callback)
        fired.callback(fired.hwnd, WM_TIMER, fired.id, static_cast<DWORD>(nowMs));
    else
        Send(fired.hwnd, WM_TIMER, fired.id, 0);
    if (HasBackend()) CurrentBackend().TimersChanged(NextTimerDue().value_or(0));
    return true;
}

// Lock-out, modal loops

void PushLockout(HWND hwnd) {
    TheCore().lockout.push_back(hwnd);
}
void PopLockout() {
    KURVO_ASSERT(!TheCore().lockout.empty());
    TheCore().lockout.pop_back();
}
// Looks at every level of the stack, not only the top.
bool IsLockedOut(HWND hwnd) {
    const auto& l = TheCore().lockout;
    return std::find(l.begin(), l.end(), hwnd) != l.end();
}

void PushModal(CDialog* dialog) {
    TheCore().modal.push_back(dialog);
}
// Removes every entry of the dialog, wherever it sits in the stack.
void PopModal(CDialog* dialog) {
    auto& m = TheCore().modal;
    m.erase(std::remove(m.begin(), m.end(), dialog), m.end());
}
const std::vector<CDialog*>& ModalStack() {
    return TheCore().modal;
}

// Message boxes, wait cursor, quit

std::wstring ApplicationTitle() {
    CWinApp* app = AfxGetApp();
    // Empty when there is no application or no name.
    return app && app->m_pszAppName ? app->m_pszAppName : L"";
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
    // Without a backend, the box answers IDCANCEL and shows nothing. The owner becomes the
    // top-level window of the given or active window.
    if (!HasBackend()) return IDCANCEL;
    if (!owner) owner = ActiveWindowRecord();
    MessageBoxRequest request{TopLevelOf(owner), text, caption, type};
    // The owner cannot be used while the box is shown.
    HWND top = request.owner;
    const bool wasEnabled = IsAlive(top) && top->enabled;
    if (wasEnabled) top->enabled = false;
    // The box's own loop paints what its caller invalidated (a page after a failed fit), so the
    // box never stands over a stale page; it runs no idle processing.
    PaintInvalidWindows();
    const int answer = CurrentBackend().MessageBox(request);
    // The owner is re-enabled only if this call disabled it and it is still alive.
    if (wasEnabled && IsAlive(top)) top->enabled = true;
    return answer;
}

HWND ActiveWindowRecord() {
    const auto& modal = TheCore().modal;
    // The innermost live modal dialog wins; entries whose windows have died are passed over.
    for (auto it = modal.rbegin(); it != modal.rend(); ++it)
        if (IsAlive((*it)->m_hWnd)) return (*it)->m_hWnd;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && IsAlive(app->m_pMainWnd->m_hWnd)) return app->m_pMainWnd->m_hWnd;
    return nullptr;
}

void BeginWait() {
    // The cursor shows on the first of nested BeginWait calls and hides on the matching last
    // EndWait. Surplus EndWait calls are ignored, and RestoreWait shows the cursor again while a
    // wait is open.
    if (TheCore().waitCount++ == 0 && HasBackend()) CurrentBackend().SetWaitCursor(true);
}

void EndWait() {
    Core& core = TheCore();
    if (core.waitCount <= 0) return;
    if (--core.waitCount == 0 && HasBackend()) CurrentBackend().SetWaitCursor(false);
}

void RestoreWait() {
    if (TheCore().waitCount > 0 && HasBackend()) CurrentBackend().SetWaitCursor(true);
}

UINT& MouseButtons() {
    // These return references, so callers read and write the core's mouse state directly.
    return TheCore().mouseButtons;
}

HWND& CaptureWindow() {
    return TheCore().capture;
}

bool QuitRequested() {
    // DestroyRecord sets this flag for the main window; ResetCore and ClearQuit clear it.
    return TheCore().quit;
}
void ClearQuit() {
    TheCore().quit = false;
}

}  // namespace framework

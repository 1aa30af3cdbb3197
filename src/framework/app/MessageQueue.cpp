// Handling the deferred records: keys, mouse, window changes and focus reach the widget
// manager here, between logic steps.
#include "framework/app/OrvaneAppBase.h"

#include "framework/graphics/Rect.h"
#include "framework/platform/VirtualKeys.h"
#include "framework/widgets/WidgetManager.h"

namespace Orvane {

// Handles deferred records from the front in arrival order; with single, at most one is handled.
// Returns true while records remain, so the caller knows another pass is due; an empty queue
// returns false at once.
bool OrvaneAppBase::HandleQueuedMessages(bool single) {
    while (!mDeferredQueue.empty()) {
        // Copied before pop_front, because popping destroys the element that a reference from
        // front() would point to.
        const WindowMessage message = mDeferredQueue.front();
        mDeferredQueue.pop_front();
        ProcessDeferredMessage(message);
        if (single) break;
    }
    return !mDeferredQueue.empty();
}

bool OrvaneAppBase::ProcessDeferredMessage(const WindowMessage& message) {
    WidgetManager& widgets = *mWidgetManager;
    const bool mainWindow = message.window == MainWindowId();
    const int key = static_cast<int>(message.wParam);

    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        mLastUserInputTick = mLastTimerTick;
        // Alt+Enter arrives as a system key down with the Return key, and switches only when
        // neither mode is forced. It returns before KeyDown, so the widgets never see it.
        if (key == static_cast<int>(VK_RETURN) && message.message == WM_SYSKEYDOWN &&
            !mForceFullScreen && !mForceWindowed) {
            // Alt+Enter: the other screen mode. The keys held across the switch are
            // forgotten, so none stays stuck down.
            SetScreenMode(!mIsWindowed);
            // Releases every key the widget manager still reports down, across its whole key
            // table.
            for (int k = 0; k < WidgetManager::kKeyTableSize; ++k) {
                if (widgets.IsKeyDown(k)) widgets.KeyUp(k);
            }
            mCtrlDown = false;
            mAltDown = false;
            return true;
        }
        // Ctrl+Alt+D toggles the debug keys; the D itself still goes on to the check below.
        if (key == 'D' && widgets.IsKeyDown(static_cast<int>(VK_CONTROL)) &&
            widgets.IsKeyDown(static_cast<int>(VK_MENU))) {
            mDebugKeysEnabled = !mDebugKeysEnabled;
        }
        // While debug keys are on, OnDebugKey may consume the key; when it returns false, or debug
        // keys are off, the widgets get KeyDown.
        if (!(mDebugKeysEnabled && OnDebugKey(key))) widgets.KeyDown(key);
        return true;

    case WM_KEYUP:
    case WM_SYSKEYUP:
        mLastUserInputTick = mLastTimerTick;
        widgets.KeyUp(key);
        return true;

    case WM_CHAR:
        // Only the low byte reaches the widgets: a wParam of 0x1E9 gives 0xE9.
        widgets.KeyChar(static_cast<char>(message.wParam & 0xFF));
        return true;

    case WM_MOVE:
        // Kept only while windowed and not minimised, so a full-screen or minimised position never
        // replaces the preferred place.
        if (mIsWindowed && !mMinimized) {
            mPreferredX = PointParamX(message.lParam);
            mPreferredY = PointParamY(message.lParam);
        }
        return true;

    case WM_SIZE:
        HandleSizeRecord(message);
        return true;

    case WM_DEVICECHANGE:
        // Only arrival and complete removal reach ControllerChanged; other device events are still
        // reported as handled.
        if (message.wParam == DBT_DEVICEARRIVAL || message.wParam == DBT_DEVICEREMOVECOMPLETE) {
            ControllerChanged(message.wParam == DBT_DEVICEARRIVAL);
        }
        return true;

    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
        widgets.SysColorsChanged();
        widgets.MarkAllDirty();
        return true;

    case WM_ACTIVATEAPP:
        // Ignored for other windows, after a failed load and during shutdown; regaining activity
        // in full screen redraws everything.
        if (mainWindow && !mLoadingFailed && !mShutdown) {
            mActive = message.wParam != 0;
            RehupFocus();
            if (mActive && !mIsWindowed) widgets.MarkAllDirty();
        }
        return true;

    case WM_TIMER:
        // Timer records that arrive before the loop runs are dropped.
        if (mRunning) HandleTimerRecord();
        return true;

    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        HandleMouseRecord(message);
        return true;

    case WM_CLOSE:
        mManualShutdown = true;
        RequestShutdown();
        return true;

    default:
        return false;   // a kind the loop does not handle: dropped
    }
}

void OrvaneAppBase::HandleSizeRecord(const WindowMessage& message) {
    // mMinimized follows every size record, but muting and the full redraw happen only when the
    // minimised state of the main window changes, so repeated minimise records mute just once.
    const bool minimized = message.wParam == SIZE_MINIMIZED;
    mMinimized = minimized;
    if (minimized != mLastHandledMinimized && message.window == MainWindowId() && !mShutdown) {
        mLastHandledMinimized = minimized;
        if (minimized) {
            if (mMuteOnLostFocus) Mute(true);
        } else {
            if (mMuteOnLostFocus) Unmute(true);
            mWidgetManager->MarkAllDirty();
        }
    }
    RehupFocus();
    // A maximise record turns into full screen: SetScreenMode receives windowed as false.
    if (message.wParam == SIZE_MAXIMIZED) SetScreenMode(false);
}

void OrvaneAppBase::HandleTimerRecord() {
    Platform& platform = GetPlatform();
    const uint32_t now = platform.TickCount();
    // A gap over 500 ms marks a big delay: last 1000, now 1600 gives 600, so mLastBigDelayTick
    // becomes 1600. Unsigned subtraction also holds across a wrap of the tick count.
    if (now - mLastTimerTick > 500) mLastBigDelayTick = now;
    mLastTimerTick = now;

    int x = 0, y = 0;
    const bool known = platform.GetCursorPosition(x, y);
    const bool inside = known && platform.CursorInClientArea() && x >= 0 && y >= 0 &&
                        x < mWidth && y < mHeight;
    // Only a change of the inside state acts; leaving also sends MouseExit, and both directions
    // reapply the cursor.
    if (inside == mMouseInWindow) return;
    mMouseInWindow = inside;
    if (!inside) {
        mWidgetManager->MapMouse(x, y);
        mWidgetManager->MouseExit(x, y);
    }
    ApplyCursor();
}

void OrvaneAppBase::HandleMouseRecord(const WindowMessage& message) {
    WidgetManager& widgets = *mWidgetManager;
    int x = PointParamX(message.lParam);
    int y = PointParamY(message.lParam);
    widgets.MapMouse(x, y);
    mLastUserInputTick = mLastTimerTick;
    widgets.MouseMove(x, y);
    // The first mouse record after the pointer left marks it inside and sets the cursor without
    // waiting for the timer.
    if (!mMouseInWindow) {
        mMouseInWindow = true;
        ApplyCursor();
    }

    Platform& platform = GetPlatform();
    // Taken from the up record's button bits; capture ends only when no button is still held. Left
    // is 1, right -1, middle 3, and double clicks are 2 and -2.
    const bool othersHeld = (message.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
    switch (message.message) {
    case WM_LBUTTONDOWN: platform.CaptureMouse(true); widgets.MouseDown(x, y, 1); break;
    case WM_LBUTTONDBLCLK: platform.CaptureMouse(true); widgets.MouseDown(x, y, 2); break;
    case WM_RBUTTONDOWN: platform.CaptureMouse(true); widgets.MouseDown(x, y, -1); break;
    case WM_RBUTTONDBLCLK: platform.CaptureMouse(true); widgets.MouseDown(x, y, -2); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: platform.CaptureMouse(true); widgets.MouseDown(x, y, 3); break;
    case WM_LBUTTONUP:
        widgets.MouseUp(x, y, 1);
        if (!othersHeld) platform.CaptureMouse(false);
        break;
    case WM_RBUTTONUP:
        widgets.MouseUp(x, y, -1);
        if (!othersHeld) platform.CaptureMouse(false);
        break;
    case WM_MBUTTONUP:
        widgets.MouseUp(x, y, 3);
        if (!othersHeld) platform.CaptureMouse(false);
        break;
    case WM_MOUSEWHEEL:
        // Integer division: 240 gives 2 notches, while a partial 60 gives 0.
        widgets.MouseWheel(WheelParamDelta(message.wParam) / WHEEL_DELTA);
        break;
    default:
        break;
    }
}

void OrvaneAppBase::PostPointerMove() {
    Platform& platform = GetPlatform();
    int x = 0;
    int y = 0;
    if (!platform.CursorInClientArea() || !platform.GetCursorPosition(x, y)) return;
    // Keeps the same three button bits that HandleMouseRecord tests.
    const uint32_t buttons = platform.AsyncButtonState() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    mDeferredQueue.push_back({MainWindowId(), WM_MOUSEMOVE, buttons, MakePointParam(x, y), 0, x, y});
}

void OrvaneAppBase::RehupFocus() {
    const bool wanted = mActive && !mMinimized;
    // Returns when nothing changed, so every automatic Mute here is paired with exactly one
    // Unmute.
    if (wanted == mHasFocus) return;
    mHasFocus = wanted;
    if (wanted) {
        if (mMuteOnLostFocus) Unmute(true);
        mWidgetManager->GotFocus();
        OnFocusGained();
    } else {
        if (mMuteOnLostFocus) Mute(true);
        mWidgetManager->LostFocus();
        OnFocusLost();
        // Losing focus also ends mouse capture and releases all buttons, so none stays held down.
        GetPlatform().CaptureMouse(false);
        mWidgetManager->ReleaseAllButtons();
    }
}

}  // namespace Orvane

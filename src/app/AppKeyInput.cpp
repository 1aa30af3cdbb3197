// Keys and the game controller: on a menu screen they move the focus, press the focused item
// and take the screen's way back; in the field they move the hand, take, place, turn, discard
// and pause. The pointer moving away or a mouse button hands the screen back to the mouse.
#include "app/GameApp.h"

#include "app/AppCommands.h"
#include "framework/platform/Platform.h"
#include "framework/platform/VirtualKeys.h"
#include "framework/widgets/WidgetManager.h"
#include "game/AppStates.h"
#include "game/BrindloGame.h"
#include "menu/CMenu.h"

namespace {

FocusMove MoveOf(FieldKey key) {
    switch (key) {
        case FieldKey::Left: return FocusMove::Left;
        case FieldKey::Right: return FocusMove::Right;
        case FieldKey::Up: return FocusMove::Up;
        default: return FocusMove::Down;
    }
}

}  // namespace

void GameApp::KeysUsed() {
    int x = 0, y = 0;
    Orvane::GetPlatform().GetCursorPosition(x, y);
    inputLead_.KeysUsed(x, y);
}

void GameApp::KeysSettle(int current) {
    int x = 0, y = 0;
    if (Orvane::GetPlatform().GetCursorPosition(x, y)) inputLead_.Settled(x, y);
    // In play the keys move the hand, and the buttons beside the field keep to the pointer;
    // while a high score takes its name the keys are the name's.
    const bool keysForMenu = current != APPSTATE_PLAYING &&
                             !(current == APPSTATE_HIGH_SCORES && game_->Scores().NameEntryOn());
    MenuId menu{};
    if (!MenuOfState(current, menu)) return;
    CMenu& screen = game_->Menu(menu);
    if (const char* first = FirstFocusActionOf(current)) screen.FocusAction(first);
    screen.ShowFocus(inputLead_.KeysLead() && keysForMenu);
}

void GameApp::PointerInput(const Orvane::WindowMessage& record) {
    bool pointerLeads = false;
    if (record.message == Orvane::WM_MOUSEMOVE) pointerLeads = inputLead_.PointerAt(record.x, record.y);
    if (record.message == Orvane::WM_LBUTTONDOWN) pointerLeads = inputLead_.PointerPressed();
    if (!pointerLeads) return;
    game_->ReleaseKeyHand();
    MenuId menu{};
    if (MenuOfState(AppState(), menu)) game_->Menu(menu).ShowFocus(false);
}

void GameApp::FieldKeyInput(const Orvane::WindowMessage& record) {
    FieldKey key{};
    if (!FieldKeyOf(record.wParam, key)) {
        game_->HandleKey(record);
        return;
    }
    switch (key) {
        case FieldKey::Pause: SetAppState(APPSTATE_PAUSED); return;
        case FieldKey::Discard: game_->DiscardByKey(); return;
        case FieldKey::Take: KeysUsed(); game_->PressKeyHand(Orvane::MK_LBUTTON); return;
        case FieldKey::Turn: KeysUsed(); game_->PressKeyHand(Orvane::MK_RBUTTON); return;
        default: KeysUsed(); game_->MoveKeyHand(MoveOf(key)); return;
    }
}

bool GameApp::MenuKeyInput(int state, const Orvane::WindowMessage& record) {
    MenuId menu{};
    if (!MenuOfState(state, menu)) return false;
    // While the high-score table takes a name, every key is the name's.
    if (state == APPSTATE_HIGH_SCORES && game_->Scores().NameEntryOn()) return false;
    const uint32_t key = record.wParam;
    CMenu& screen = game_->Menu(menu);
    if (IsBackKey(key)) {
        const char* back = BackActionOf(state);
        if (!back) return IsControllerKey(key);
        RunCommand(state, screen.ActivateAction(back));
        return true;
    }
    const Orvane::WidgetManager* widgets = GetWidgetManager();
    const bool shift = widgets && widgets->IsKeyDown(static_cast<int>(Orvane::VK_SHIFT));
    MenuKey menuKey{};
    if (!MenuKeyOf(key, shift, menuKey)) return IsControllerKey(key);
    KeysUsed();
    const std::string action = screen.FocusInput(menuKey);
    RunCommand(state, action);
    // Paging on (Next, Back): the next screen's focus starts on its button of the same kind.
    if (AppState() != state && MenuOfState(AppState(), menu)) game_->Menu(menu).FocusAction(action);
    return true;
}

void GameApp::ControllerChanged(bool connected) {
    if (!connected && AppState() == APPSTATE_PLAYING) SetAppState(APPSTATE_PAUSED);
}

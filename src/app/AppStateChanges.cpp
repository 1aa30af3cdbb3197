// What a change of the application state does besides: the new screen's buttons are told where
// the pointer is (a queued mouse move, never a jump of the player's pointer), the options
// remember whether they were opened from the pause menu, and the level clock stops while the
// pause menu is up.
#include "app/GameApp.h"

#include "game/AppStates.h"
#include "game/BrindloGame.h"

void GameApp::SetAppState(int state) { GetAppStates().Set(state); }

void GameApp::OnStateChange(int previous, int current) {
    PostPointerMove();

    if (current == APPSTATE_OPTIONS && previous == APPSTATE_PAUSED) optionsFromPause_ = true;
    if (current == APPSTATE_OPTIONS && previous == APPSTATE_MAIN_MENU) optionsFromPause_ = false;

    if (previous == APPSTATE_PLAYING && current == APPSTATE_PAUSED) game_->PauseClock(true);
    if (previous == APPSTATE_PAUSED && current == APPSTATE_PLAYING) game_->PauseClock(false);
    KeysSettle(current);
}

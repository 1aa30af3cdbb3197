// GameApp: the game's application. It makes the framework this game - title, version, the
// 800 x 600 screen, the eighteen menu screens, the options mirrored into the settings store,
// the shape classes, high scores and music at start-up, the pictures, font and sounds on the
// loading thread, the main menu when loading is over, and an orderly end - and it owns the game
// controller and the one widget, the Board.
//
//   GameApp.cpp         construction, Init, loading, destruction, opening ".url" files
//   AppStateChanges.cpp the application state's side effects (pointer nudge, the clock)
//   AppCommands.cpp     the message dispatcher and the table of menu commands
//   AppKeyInput.cpp     keys and controller on the menus and in the field, the controller
//                       coming and going
#pragma once

#include "app/AppKeys.h"
#include "framework/app/OrvaneAppBase.h"
#include "framework/platform/WindowMessage.h"

#include <atomic>
#include <memory>
#include <string>

class Board;
class CBrindloGame;
class CMenu;
enum class MenuId : int;

class GameApp : public Orvane::OrvaneAppBase {
public:
    static constexpr const char* kVersion = "2.1";
    static constexpr const char* kTitleKey = "Nookvale";
    static constexpr const char* kLanguageFolderKey = "English\\";
    static constexpr const char* kThemeFile = "Music\\theme1.ogg";
    // Installed: the data relative to the executable's folder, the player's folder's name.
    static constexpr const char* kInstalledDataFolder = "../share/games/nookvale";
    static constexpr const char* kPlayerFolderName = "nookvale";
    // Set to "1", the game ends as soon as the main menu is reached (start-up checks).
    static constexpr const char* kQuitAtMainMenuVariable = "NOOKVALE_QUIT_AT_MAIN_MENU";

    // argv: the process's command line (its switches are read before any file is).
    // singleInstance: a start while another game runs ends at once, having written nothing
    // (false lets programs that run many games side by side, such as tests, do so).
    GameApp(int argc = 0, const char* const* argv = nullptr, bool singleInstance = true);
    ~GameApp() override;

    void Init() override;
    void LoadResources() override;
    // After the display was made anew: every picture of the registry is handed to it again
    // (a renderer that keeps pictures on the graphics card makes them all at once).
    void RestoreImages() override;
    // Any change of the screen mode (the options, Alt+Enter) is the player's choice: the
    // options screen shows it and the next start keeps it.
    void SetScreenMode(bool windowed) override;
    void OnLoadingFinished() override;
    // A new real scale may call for the other art set: the pictures follow it.
    void OnScreenImageChanged() override;

    // True when the file exists here and was handed to the desktop to open.
    static bool OpenUrlFile(const std::string& path);

    // The dispatcher of every input record of the Board (AppCommands.cpp).
    void HandleAppMessage(Orvane::WindowMessage record);
    // Sets the application state with its side effects (AppStateChanges.cpp).
    void SetAppState(int state);
    int AppState() const;
    int PreviousAppState() const;

    CBrindloGame& Game() { return *game_; }
    Board* GetBoard() { return board_.get(); }
    CMenu& Menu(MenuId id);
    int ImagesToLoad() const { return imagesToLoad_.load(); }
    int ImagesLoaded() const { return imagesLoaded_.load(); }
    bool OptionsFromPause() const { return optionsFromPause_; }
    bool FpsShown() const { return fpsShown_; }
    void ToggleFps() { fpsShown_ = !fpsShown_; }
    // The three image folders loaded behind the loading screen.
    static std::string LanguageFolder();

    // Commands (AppCommands.cpp) that the table and the tests share.
    void NewGameChoice(int mode);
    // Every text, the font and the language's pictures in another language (a section of
    // language.ini), at once and on the screen that is open; config.ini keeps the choice.
    void SwitchLanguage(const std::string& section);
    void EndOfGameScoring();
    // Carries out the command of a state that an action names (none for "").
    void RunCommand(int state, const std::string& action);

    // Whether the keys or the controller lead (the focus and the hand are shown).
    bool KeysLead() const { return inputLead_.KeysLead(); }
    // A controller plugged in or taken away: taken away while playing, the level pauses.
    void ControllerChanged(bool connected) override;

protected:
    // Called on the loading thread after each picture has loaded (loaded: how many so far).
    virtual void OnImageLoaded(int loaded) { (void)loaded; }

private:
    // The language of config.ini; on a first start the desktop's, written down; English
    // (with a warning in the log) for a name the game does not know.
    static std::string ChooseLanguage();
    void OnStateChange(int previous, int current);
    // AppKeyInput.cpp: a key-down while playing; a key-down on a menu screen, false when the
    // menu's own input is to have it; the pointer's records as to who leads; the screen
    // entered as the keys see it.
    void FieldKeyInput(const Orvane::WindowMessage& record);
    bool MenuKeyInput(int state, const Orvane::WindowMessage& record);
    void PointerInput(const Orvane::WindowMessage& record);
    void KeysUsed();
    void KeysSettle(int current);
    void CheckGameFolder();
    void ApplyMusicSlider();

    std::unique_ptr<CBrindloGame> game_;
    std::unique_ptr<Board> board_;
    std::atomic<int> imagesToLoad_{0};
    std::atomic<int> imagesLoaded_{0};
    bool sessionStarted_ = false;   // this run owns the game's files (the only one running)
    bool secondInstance_ = false;   // another game was running when this one was made
    bool optionsFromPause_ = false;
    bool fpsShown_ = false;
    InputLead inputLead_;
};

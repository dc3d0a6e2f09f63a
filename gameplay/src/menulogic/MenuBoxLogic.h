#pragma once

#include "IComp.h"
#include "math/Color.h"

#include <string>

class GameObject;
class Sprite;
class TextComp;

// A selectable menu entry on an object with a TextComp: up to four neighbours by object name, an outline
// object moved onto it, and the menu function its confirmation runs. An ON/OFF box shows " ON" or " OFF"
// after its text. Its Update does nothing; the cursor drives it.
class MenuBoxLogic : public TComp<MenuBoxLogic, IComp>
{
public:
    MenuBoxLogic() = default;
    // Settings and run-time state; the copy is registered nowhere and links nothing until it initialises.
    MenuBoxLogic(const MenuBoxLogic& other);
    MenuBoxLogic& operator=(const MenuBoxLogic&) = delete;
    ~MenuBoxLogic() override;

    void Initialize() override;
    void Shutdown() override;
    bool Edit() override;
    void FromJson(const nlohmann::json& record) override;
    void ToJson(nlohmann::json& record) override;
    void CopyFrom(IComp* other) override;
    bool Equals(IComp* other) override;

    virtual void OnSelect();
    virtual void OnDeselect();

    // Resolves the neighbour names and moves the outline object onto this box.
    void LinkNeighbours();
    // Runs the menu function of "mFunctionNum"; nothing outside the table.
    void RunFunction() const;

    // The owner's text, looked up at use (null without one).
    TextComp* Text() const;
    GameObject* Outline() const { return mOuterObject; }
    Sprite* OutlineSprite() const;
    MenuBoxLogic* Left() const { return mLeftBox; }
    MenuBoxLogic* Right() const { return mRightBox; }
    MenuBoxLogic* Up() const { return mUpBox; }
    MenuBoxLogic* Down() const { return mDownBox; }
    // Forgets every link to box (it is going away).
    void Unlink(const MenuBoxLogic* box);
    // The text colour, when the box has a text.
    void SetTextColor(const Color& color) const;
    // The outline's texture, when the box has an outline with a sprite.
    void SetOutlineTexture(const char* path) const;
    // An ON/OFF box switched back on by its volume knob: " ON", no stored volume.
    void TurnChannelBackOn();

    // "None" and the empty name mean no object.
    static bool IsNone(const std::string& name) { return name.empty() || name == "None"; }

    bool mActive = false;
    std::string mLeft;
    std::string mRight;
    std::string mUp;
    std::string mDown;
    std::string mOuter;
    int mFunctionNum = 0;
    // An ON/OFF box; this is what the file says, so a level saved while the game runs keeps its boxes.
    bool mOnOff = false;
    // The run-time state of an ON/OFF box (true = ON).
    bool mbOn = false;
    // The text as loaded, without the " ON"/" OFF" suffix.
    std::string mSavedText;
    // The volume kept by a muted "Audio", "Music" or "Sfx" box.
    float mSavedVolume = 0.0f;
    // The object named by "mOuter", found by LinkNeighbours; null without one.
    GameObject* mOuterObject = nullptr;

protected:
    // The object named, or null for "None"; an absent object fails assertion (its text names the key).
    static MenuBoxLogic* FindBox(const std::string& name, const char* assertion);
    bool EditNeighbourFields(bool leftRight);

    MenuBoxLogic* mLeftBox = nullptr;
    MenuBoxLogic* mRightBox = nullptr;
    MenuBoxLogic* mUpBox = nullptr;
    MenuBoxLogic* mDownBox = nullptr;
    bool mbInitialized = false;
};

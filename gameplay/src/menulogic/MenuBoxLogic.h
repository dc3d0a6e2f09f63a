#pragma once

#include "IComp.h"
#include "ObjectHandle.h"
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
    const IFieldTable* GetFieldTable() const override;
    // A knob is no plain box, and the other way round.
    bool Equals(IComp* other) override;

    virtual void OnSelect();
    virtual void OnDeselect();

    // Resolves the neighbour names and moves the outline object onto this box.
    void LinkNeighbours();
    // Runs the menu function of "mFunctionNum"; nothing outside the table.
    void RunFunction() const;

    // The owner's text, looked up at use (null without one).
    TextComp* Text() const;
    // The outline object, null without one or once it is gone.
    GameObject* Outline() const { return mOuterObject.Get(); }
    Sprite* OutlineSprite() const;
    // The linked neighbours; null for "None" and once a neighbour is gone.
    MenuBoxLogic* Left() const { return mLeftBox.Get<MenuBoxLogic>(); }
    MenuBoxLogic* Right() const { return mRightBox.Get<MenuBoxLogic>(); }
    MenuBoxLogic* Up() const { return mUpBox.Get<MenuBoxLogic>(); }
    MenuBoxLogic* Down() const { return mDownBox.Get<MenuBoxLogic>(); }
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
    // The object named by "mOuter", found by LinkNeighbours.
    ObjectHandle mOuterObject;

protected:
    // The object of that name carrying a box, or the null handle for "None"; a name without such an object
    // fails the assertion (its text names the key).
    static ObjectHandle FindBox(const std::string& name, const char* assertion);

    ObjectHandle mLeftBox;
    ObjectHandle mRightBox;
    ObjectHandle mUpBox;
    ObjectHandle mDownBox;
    bool mbInitialized = false;
};

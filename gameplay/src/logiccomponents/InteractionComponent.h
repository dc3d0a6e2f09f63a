#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"
#include "resourcemanager/TResource.h"

#include <vector>

struct Texture;
class PlayerInfo;
class Sprite;
class TextComp;

// One line of a conversation: a dialogue handle and the portrait shown beside it (null: none).
struct TextAndFace
{
    int mText = 0;
    TResource<Texture>* mFace = nullptr;
    bool operator==(const TextAndFace&) const = default;
};

// Lets the hero interact with the object he stands near, by the owner's tag: a Pickable (5) is picked up
// into PlayerInfo::Pickable_objects (with an optional camera cinematic) and removed; a TextObject (8) steps
// through its dialogue lines in the shared box "BoxText" with the portrait "ConversationFace", one line per
// press of Space or A, while the hero is frozen. A prompt made from the archetype "InteractButton" shows
// above the owner while the hero is in range.
class InteractionComponent : public TComp<InteractionComponent, ILogic>
{
public:
    void Initialize() override;
    void Update() override;
    // Removes the prompt; an open dialogue is closed, so the hero is never left frozen.
    void Shutdown() override;
    bool Edit() override;
    // Every key optional; "mTextsAndFaces" is null for no lines. Copies replace the lines.
    const IFieldTable* GetFieldTable() const override;
    // The copy has no prompt and no dialogue open.
    IComp* Clone() override;

    // What the owner's tag does while the hero is in range.
    void Interact();
    // Shows or hides the box, the portrait and the fader, freezes or frees the hero, pauses when asked.
    void ShowDialogue(bool show);
    // Space or controller A went down this frame.
    static bool InteractPressed();

    bool mbInRange = false;
    bool Go_To_Destination = false;
    Vec2 Destination;
    bool Fade_Transition = false;
    float Move_Speed = 0.02f;
    float Scale_Speed = 0.02f;
    float Delay = 1.0f;
    bool Cinematic = false;
    bool automatic_piclable = false;
    float Scalar_multiplier = 0.0f;
    bool mbShowText = false;
    bool Automatic = false;
    bool Pause = false;
    bool interact_once = false;
    bool mbDialogueOpen = false;
    bool Tutorial = false;
    double timer = 0.0;
    int text_interactions = 0;
    float range = 500.0f;
    std::vector<TextAndFace> mTextsAndFaces;

    ObjectHandle mPlayer;
    ObjectHandle mPrompt;
    ObjectHandle mBox;
    ObjectHandle mFace;
    ObjectHandle mFader;

private:
    void PickUp();
    void Talk();
    // Shows line i (1-based) in the box, with its portrait when it has one.
    void ShowLine(int line);
    void SetPromptVisible(bool visible) const;
    // The shared HUD objects, looked up when first needed; a missing one is reported once.
    GameObject* Shared(ObjectHandle& handle, const char* name, bool& reported);
    PlayerInfo* Info() const;
    Sprite* BoxSprite();
    TextComp* BoxText();
    Sprite* FaceSprite();

    // Whether the lookups of the shared objects were reported; a copy reports afresh.
    struct Reports
    {
        bool mbPlayer = false;
        bool mbBox = false;
        bool mbFace = false;
        bool mbFader = false;
        bool mbPrompt = false;
    } mReports;
    bool mbDraggingDestination = false;
};

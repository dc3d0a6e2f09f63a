#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

#include <string>

class SoundEmitter;

// The music that follows the hero through the world, on two emitters that cross-fade: calm tracks fade in
// over about two seconds, fight tracks cut in at once, and five seconds after the last enemy activity the
// calm track comes back. Enemy states hold mTimer at 0 while they fight; the final boss's death sets
// mbFadeOutAll. Nothing is saved.
class BackgroundMusicLogic : public THeaderOnly<BackgroundMusicLogic, ILogic>
{
public:
    static constexpr const char* kVillage = "..//Resources//Sound//etxea01.wav";
    static constexpr const char* kIntro = "..//Resources//Sound//intro01.wav";
    static constexpr const char* kGaltzagorriCalm = "..//Resources//Sound//GaltzagorriLasai01.wav";
    static constexpr const char* kLamiaCalm = "..//Resources//Sound//LamiakLasai01.wav";
    static constexpr const char* kFinalZoneCalm = "..//Resources//Sound//Akerbeltz/AkerbeltzLasai.wav";
    static constexpr const char* kGaltzagorriFight = "..//Resources//Sound//GaltzagorriCombate01.wav";
    static constexpr const char* kLamiaFight = "..//Resources//Sound//LamiakCombate01.wav";
    static constexpr const char* kFinalBoss = "..//Resources//Sound//Akerbeltz/AkerbeltzFinalBoss.wav";
    static constexpr const char* kDeath = "..//Resources//Sound//death.wav";
    static constexpr const char* kNone = "None";
    static constexpr float kFadeStep = 0.008f;
    static constexpr float kReturnDelay = 5.0f;

    BackgroundMusicLogic() = default;
    // A copy holds no emitters: they belong to the object that spawned them, and its own Initialize spawns
    // its pair.
    BackgroundMusicLogic(const BackgroundMusicLogic& other);

    // Outside the editor: spawns the two music emitters from the archetype "Emitter", silent.
    void Initialize() override;
    // Emitters to the owner, the cross-fade, the fade-out and the return from a fight.
    void Update() override;
    // Outside the editor: removes both emitter objects.
    void Shutdown() override;

    // Asks for a track by its sound path: see the body for calm, fight, final-boss and death tracks; any
    // other path changes nothing.
    void SetMusic(const std::string& path);
    // The path of the current emitter's sound, or "None".
    const std::string& GetCurrentMusicName() const;
    // Emitter 0 or 1, or null when it is missing.
    SoundEmitter* GetEmitter(int index) const;

    float mTimer = 0.0f;
    ObjectHandle mPlayer;
    // The two emitter objects (each carries the SoundEmitter of that index).
    ObjectHandle mEmitters[2];
    float mFadeIn = 1.0f;
    float mFadeOut = 0.0f;
    float mReturnDelay = kReturnDelay;
    bool mbCrossfading = false;
    bool mbFadeOutAll = false;
    bool mbGaltzagorriFight = false;
    bool mbLamiaFight = false;
    int mCurrentEmitter = 0;

private:
    void ApplyFadeVolumes();
    // The fade values swap, as a calm or death request starts its cross-fade.
    void SwapFades();
};

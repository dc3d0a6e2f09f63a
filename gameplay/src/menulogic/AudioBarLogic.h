#pragma once

#include "menulogic/MenuBoxLogic.h"

// A box on a volume knob ("AudioCursor", "MusicCursor", "SfxCursor"): while it is current, the cursor's
// knob mode slides it left and right and sets the volume of one channel. Only its up and down neighbours are
// linked; it needs no text.
class AudioBarLogic : public TComp<AudioBarLogic, MenuBoxLogic, IComp>
{
public:
    AudioBarLogic() = default;
    AudioBarLogic(const AudioBarLogic& other) = default;
    ~AudioBarLogic() override;

    void Initialize() override;
    void Shutdown() override;
    bool Edit() override;
    // Its own fields only: a knob's record holds none of a plain box's.
    const IFieldTable* GetFieldTable() const override;

    // Puts the cursor in knob mode for this channel; the text colour is left alone.
    void OnSelect() override;
    void OnDeselect() override {}

    void LinkUpDown();
    // Places the knob for the channel's volume.
    void UpdateKnob();

    // The ends of the slide.
    float LowEnd() const { return mXOffset - 0.95f * mRange; }
    float HighEnd() const { return mXOffset + 0.95f * mRange; }
    // The volume of a knob position, within 0 and 1; and the position of a volume.
    float VolumeAt(float x) const;
    float PositionOf(float volume) const;

    // Half-width scale of the slide.
    float mRange = 0.0f;
    // Knob x at the middle of the slide.
    float mXOffset = 0.0f;
    // The channel: kVolumeMaster, kVolumeMusic or kVolumeSfx.
    int mMusicType = 0;
};

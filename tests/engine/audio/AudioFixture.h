/*
 * Lets audio tests start sounds through a real manager and then read back what each channel was
 * told. The manager is a singleton, destroyed before and after each test so that no slot or
 * emitter carries over. It owns the recording system, which tests reach through a plain pointer
 * that is of use only while the manager keeps that system.
 */
#pragma once

#include "GameObject.h"
#include "Singleton.h"
#include "audio/AudioManager.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundListener.h"
#include "common/RecordingSoundSystem.h"
#include "resourcemanager/Sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A fresh audio manager over the recording fake, with helpers that register sounds and place emitters and
// listeners on objects. Objects go before the manager, sound records after it.
class AudioFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DestroySingleton<AudioManager>();
        auto fake = std::make_unique<RecordingSoundSystem>();
        // Taken before the move, which leaves the unique pointer empty.
        mFake = fake.get();
        ASSERT_TRUE(Manager().SetUp(std::move(fake)));
    }

    void TearDown() override
    {
        // A dying emitter is taken off the manager's list, so the manager must still exist here.
        mObjects.clear();
        DestroySingleton<AudioManager>();
    }

    static AudioManager& Manager() { return **AudioManager::GetInstance(); }

    Sound* AddSound(const std::string& path)
    {
        auto record = std::make_unique<Sound>();
        record->mSound = mFake->CreateSound(path);
        record->mPath = path;
        // The manager gets a plain pointer, so the record is kept in mRecords.
        Manager().AddSound(record.get());
        mRecords.push_back(std::move(record));
        return mRecords.back().get();
    }

    GameObject& Place(IComp* component, Vec2 position = {})
    {
        mObjects.push_back(std::make_unique<GameObject>());
        GameObject& object = *mObjects.back();
        object.mPosition = position;
        // From here the component lives and dies with its object, so callers must not delete it.
        object.AttachComponent(component);
        return object;
    }

    SoundEmitter* MakeEmitter(Sound* sound, bool sfx, Vec2 position = {})
    {
        auto* emitter = new SoundEmitter();
        emitter->mSound = sound;
        emitter->sfx = sfx;
        Place(emitter, position);
        return emitter;
    }

    SoundListener* MakeListener(Vec2 position = {})
    {
        auto* listener = new SoundListener();
        Place(listener, position);
        return listener;
    }

    const RecordingSoundSystem::Channel& ChannelOf(const ChannelSlot* slot) const
    {
        return mFake->GetChannel(slot->mChannel);
    }
    // Asks the recorder and not the slot, so it also works for a slot the pool has taken back.
    bool Playing(const ChannelSlot* slot) const { return mFake->IsPlaying(slot->mChannel); }

    RecordingSoundSystem* mFake = nullptr;
    std::vector<std::unique_ptr<Sound>> mRecords;
    std::vector<std::unique_ptr<GameObject>> mObjects;
};

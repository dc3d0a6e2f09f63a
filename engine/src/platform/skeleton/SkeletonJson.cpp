/*
 * Builds SkeletonData from JSON text, resolving names to indices and attachment paths to atlas
 * regions as it goes. Reader fills the data in a fixed order, bones, slots, skins and then
 * animations, because each part refers by name to earlier ones. Bad input is reported by throwing,
 * from the small helpers as well as from the JSON library, and ReadSkeletonData turns any such
 * exception into a message in mError and a null result. A caller therefore gets a complete
 * skeleton or none.
 */
#include "platform/skeleton/SkeletonJson.h"

#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/FileText.h"
#include "platform/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace skel
{

namespace
{

using Json = nlohmann::ordered_json;

// A file that parses as JSON but does not describe a skeleton.
struct FormatError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The fallback covers a missing key only. A key that is present with a value of the wrong type
// makes get throw, which fails the whole load.
template <typename T> T Value(const Json& object, const char* key, T fallback)
{
    const auto it = object.find(key);
    return it == object.end() ? fallback : it->template get<T>();
}

// Unlike Value, this also takes an explicit null as missing, so "attachment": null reads the same
// as no attachment key.
std::string Text(const Json& object, const char* key, const std::string& fallback)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? fallback : it->get<std::string>();
}

// Returns the member by reference, or a shared null value when the key is missing. A null JSON
// value iterates as empty, so callers can loop over an optional section without checking for it. A
// section of the wrong type is an error instead of being skipped.
const Json& Member(const Json& object, const char* key, Json::value_t type, const char* what)
{
    static const Json empty;
    const auto it = object.find(key);
    if (it == object.end())
    {
        return empty;
    }
    if (it->type() != type)
    {
        throw FormatError(std::string("\"") + key + "\" must be " + what + ", but is " + it->type_name());
    }
    return *it;
}

const Json& Array(const Json& object, const char* key)
{
    return Member(object, key, Json::value_t::array, "an array");
}

const Json& Object(const Json& object, const char* key)
{
    return Member(object, key, Json::value_t::object, "an object");
}

// Needed before reading fields: find on a value that is not an object just reports the key as
// missing, so a wrong value would otherwise turn silently into defaults.
void RequireObject(const Json& value, const std::string& what)
{
    if (!value.is_object())
    {
        throw FormatError(what + " must be an object, but is " + value.type_name());
    }
}

// Eight hex digits in the order red, green, blue, alpha, in either case. "ff8000ff" gives 255 /
// 255 = 1, 128 / 255 = about 0.502, 0 and 1. Another length or another character throws.
Color ParseColor(const std::string& hex)
{
    auto digit = [&](char c) -> int
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw FormatError("bad colour \"" + hex + "\"");
    };
    if (hex.size() != 8)
    {
        throw FormatError("bad colour \"" + hex + "\"");
    }
    float c[4];
    for (size_t i = 0; i < 4; ++i)
    {
        c[i] = static_cast<float>(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1])) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

// Opaque white when there is no colour.
Color ColorOf(const Json& object)
{
    const auto it = object.find("color");
    return it == object.end() ? Color{} : ParseColor(it->get<std::string>());
}

// A whole number stored among the floats of a weighted vertex list, checked before the cast.
int IndexIn(float value, size_t limit, const char* what)
{
    // Written as a negated range test so that a NaN fails too. The range is checked first because
    // casting a float that does not fit in an int is undefined.
    if (!(value >= 0.0f && value < static_cast<float>(limit)) ||
        value != static_cast<float>(static_cast<int>(value)))
    {
        throw FormatError(std::string("bad ") + what + " in vertices");
    }
    return static_cast<int>(value);
}

// Fills out.mVertices in one of two layouts, told apart by length alone. Exactly two floats per
// vertex means plain x, y pairs, and mBones is left untouched. Otherwise mBones receives a count
// and then bone indices for each vertex, and mVertices receives x, y and weight for each of those
// bones. The list must be used up exactly.
void ReadVertices(const Json& object, size_t vertexCount, size_t boneCount, VertexAttachment& out)
{
    const std::vector<float> values = Value(object, "vertices", std::vector<float>());
    // Counts the floats after the transform, two per vertex, however many the weighted form
    // stores.
    out.mWorldVerticesLength = static_cast<int>(vertexCount * 2);
    if (values.size() == vertexCount * 2)
    {
        out.mVertices = values;
        return;
    }
    // Weighted: per vertex a bone count, then bone index, x, y and weight for each of those bones.
    size_t i = 0;
    for (size_t v = 0; v < vertexCount; ++v)
    {
        if (i >= values.size())
        {
            throw FormatError("too few vertices");
        }
        // Bounding the count here keeps the reads below inside the list. With 9 values and i = 0,
        // room is (9 - 0 - 1) / 4 = 2, so a count of 0, 1 or 2 passes and 3 throws.
        const size_t room = (values.size() - i - 1) / 4; // bones the remaining values can hold
        const int bones = IndexIn(values[i], room + 1, "bone count");
        ++i;
        out.mBones.push_back(bones);
        for (int k = 0; k < bones; ++k, i += 4)
        {
            // For the values 2, 0, x, y, w, 1, x, y, w this leaves 2, 0, 1 in mBones and the six
            // other floats in mVertices.
            out.mBones.push_back(IndexIn(values[i], boneCount, "bone index"));
            out.mVertices.insert(out.mVertices.end(), {values[i + 1], values[i + 2], values[i + 3]});
        }
    }
    if (i != values.size())
    {
        throw FormatError("too many vertices");
    }
}

// Holds references to the atlas and to the data being filled, so both must outlive it. Read
// appends to the data and is meant for an empty one. When it throws, the data is left half filled
// and the owner has to drop it.
class Reader
{
public:
    Reader(const Atlas& atlas, SkeletonData& data) : mAtlas(atlas), mData(data) {}

    void Read(const Json& root)
    {
        RequireObject(root, "the skeleton file");
        ReadBones(Array(root, "bones"));
        ReadSlots(Array(root, "slots"));
        ReadSkins(Array(root, "skins"));
        // The ordered JSON type keeps members in the order of the text, which is what puts
        // mAnimations in file order.
        for (const auto& [name, animation] : Object(root, "animations").items())
        {
            ReadAnimation(name, animation);
        }
    }

private:
    // Turns a miss into an error that names the role and the missing name, such as "slot bone not
    // found: arm". Only bones read so far can be found.
    int BoneIndex(const std::string& name, const char* what)
    {
        const int index = mData.FindBone(name);
        if (index < 0)
        {
            throw FormatError(std::string(what) + " not found: " + name);
        }
        return index;
    }

    int SlotIndex(const std::string& name, const char* what)
    {
        const int index = mData.FindSlot(name);
        if (index < 0)
        {
            throw FormatError(std::string(what) + " not found: " + name);
        }
        return index;
    }

    void ReadBones(const Json& bones)
    {
        // True for a missing section as well, since Array then returns a null value. Slots, skins
        // and animations may be absent, bones may not.
        if (bones.empty())
        {
            throw FormatError("no bones");
        }
        for (const Json& b : bones)
        {
            RequireObject(b, "a bone");
            BoneData bone;
            bone.mName = b.at("name").get<std::string>();
            // Parents come first, so a bone's world transform can be computed in file order.
            const std::string parent = Text(b, "parent", "");
            // The bone itself is appended only after this lookup, so it can name neither itself
            // nor a later bone as its parent. That rules out cycles and keeps each parent index
            // below the child's.
            bone.mParent = parent.empty() ? -1 : BoneIndex(parent, "parent bone");
            // Absent fields mean an identity transform, hence 1 for the scales and 0 for the rest.
            bone.mX = Value(b, "x", 0.0f);
            bone.mY = Value(b, "y", 0.0f);
            bone.mRotation = Value(b, "rotation", 0.0f);
            bone.mScaleX = Value(b, "scaleX", 1.0f);
            bone.mScaleY = Value(b, "scaleY", 1.0f);
            bone.mShearX = Value(b, "shearX", 0.0f);
            bone.mShearY = Value(b, "shearY", 0.0f);
            mData.mBones.push_back(std::move(bone));
        }
    }

    void ReadSlots(const Json& slots)
    {
        for (const Json& s : slots)
        {
            RequireObject(s, "a slot");
            SlotData slot;
            slot.mName = s.at("name").get<std::string>();
            // Equals the position the slot is about to take in mSlots.
            slot.mIndex = static_cast<int>(mData.mSlots.size());
            slot.mBone = BoneIndex(s.at("bone").get<std::string>(), "slot bone");
            slot.mColor = ColorOf(s);
            slot.mAttachmentName = Text(s, "attachment", "");
            mData.mSlots.push_back(std::move(slot));
        }
    }

    // Needs the complete slot list: a skin is sized by the slot count when it is created, and
    // clipping attachments keep pointers into mSlots.
    void ReadSkins(const Json& skins)
    {
        for (const Json& s : skins)
        {
            RequireObject(s, "a skin");
            auto skin = std::make_unique<Skin>(s.at("name").get<std::string>(), mData.mSlots.size());
            for (const auto& [slotName, entries] : Object(s, "attachments").items())
            {
                const int slot = SlotIndex(slotName, "skin slot");
                RequireObject(entries, "the attachments of slot " + slotName);
                for (const auto& [name, a] : entries.items())
                {
                    RequireObject(a, "attachment " + name);
                    // Null stands for an attachment type that is known but not drawn. It gets no
                    // entry in the skin, so looking it up later finds nothing.
                    if (auto attachment = ReadAttachment(name, a))
                    {
                        skin->SetAttachment(slot, std::move(attachment));
                    }
                }
            }
            if (skin->mName == "default")
            {
                // Stays valid after the move below, because moving the unique_ptr does not move
                // the skin it owns.
                mData.mDefaultSkin = skin.get();
            }
            mData.mSkins.push_back(std::move(skin));
        }
    }

    // A missing region fails the whole load, with the attachment named in the message.
    const AtlasRegion& Region(const std::string& path, const std::string& attachment)
    {
        const AtlasRegion* region = mAtlas.FindRegion(path);
        if (!region)
        {
            throw FormatError("region not found in atlas: " + path + " (attachment " + attachment + ")");
        }
        return *region;
    }

    // Creates the attachment for one skin entry, with "region" as the type when none is given. An
    // unknown type throws, while the known types that are not drawn return null.
    std::unique_ptr<Attachment> ReadAttachment(const std::string& name, const Json& a)
    {
        const std::string type = Text(a, "type", "region");
        // The region to look up comes from "path", else "name", else the key in the skin. An entry
        // "head" with the name "head-a" and no path uses the region "head-a", but is still stored
        // in the skin as "head".
        const std::string path = Text(a, "path", Text(a, "name", name));
        if (type == "region")
        {
            auto region = std::make_unique<RegionAttachment>(name);
            region->mX = Value(a, "x", 0.0f);
            region->mY = Value(a, "y", 0.0f);
            region->mScaleX = Value(a, "scaleX", 1.0f);
            region->mScaleY = Value(a, "scaleY", 1.0f);
            region->mRotation = Value(a, "rotation", 0.0f);
            region->mWidth = Value(a, "width", 32.0f);
            region->mHeight = Value(a, "height", 32.0f);
            region->mColor = ColorOf(a);
            region->SetRegion(Region(path, name));
            return region;
        }
        if (type == "mesh")
        {
            auto mesh = std::make_unique<MeshAttachment>(name);
            mesh->mRegionUVs = a.at("uvs").get<std::vector<float>>();
            // The uvs decide how many vertices a mesh has; vertices and triangle indices are
            // checked against this count. At most 65536 are accepted, so the highest index, 65535,
            // still fits an unsigned short.
            const size_t vertexCount = mesh->mRegionUVs.size() / 2;
            if (mesh->mRegionUVs.size() % 2 != 0 || vertexCount < 3 || vertexCount > 65536)
            {
                throw FormatError("bad uvs in mesh " + name);
            }
            ReadVertices(a, vertexCount, mData.mBones.size(), *mesh);
            // Read as doubles and range-checked before narrowing, so no value from the file converts badly.
            for (const double index : a.at("triangles").get<std::vector<double>>())
            {
                if (!(index >= 0.0 && index < static_cast<double>(vertexCount)))
                {
                    throw FormatError("triangle index out of range in mesh " + name);
                }
                mesh->mTriangles.push_back(static_cast<unsigned short>(index));
            }
            if (mesh->mTriangles.size() % 3 != 0)
            {
                throw FormatError("triangle list of mesh " + name + " is not a multiple of 3");
            }
            mesh->mColor = ColorOf(a);
            mesh->SetRegion(Region(path, name));
            return mesh;
        }
        if (type == "clipping")
        {
            auto clip = std::make_unique<ClippingAttachment>(name);
            const std::string end = Text(a, "end", "");
            // The address of the slot's data identifies the end slot when clipping is ended. It
            // stays valid because no slots are added once skins are being read. Without an "end"
            // it is null, but a name that matches no slot throws.
            clip->mEndSlot =
                end.empty() ? nullptr : &mData.mSlots[static_cast<size_t>(SlotIndex(end, "end slot"))];
            const double vertexCount = a.at("vertexCount").get<double>();
            const size_t values = Value(a, "vertices", std::vector<float>()).size();
            // Each vertex takes at least two floats in the plain form, so half the list length
            // bounds the count. This also keeps the cast to size_t below within range.
            if (!(vertexCount >= 3.0 && vertexCount <= static_cast<double>(values / 2)))
            {
                throw FormatError("bad vertex count in clipping " + name);
            }
            ReadVertices(a, static_cast<size_t>(vertexCount), mData.mBones.size(), *clip);
            return clip;
        }
        if (type == "boundingbox" || type == "path" || type == "point" || type == "linkedmesh")
        {
            return nullptr; // nothing draws these
        }
        throw FormatError("unknown attachment type \"" + type + "\" of " + name);
    }

    // Only the string "stepped" gives a stepped key. A missing curve, another string or a value of
    // another type is read as linear.
    static CurveType Curve(const Json& frame)
    {
        const auto it = frame.find("curve");
        return it != frame.end() && it->is_string() && *it == "stepped" ? CurveType::Stepped
                                                                        : CurveType::Linear;
    }

    // Shared by the bone timelines, which differ only in their type, key names and fallback.
    // Timelines with a single value pass null for keyY and get 0 as the second value. The finished
    // timeline is handed over to the animation.
    template <typename T>
    void ReadCurveFrames(Animation& animation, std::unique_ptr<T> timeline, const Json& frames,
                         const char* keyX, const char* keyY, float fallback)
    {
        if (!frames.is_array())
        {
            throw FormatError(std::string("timeline of ") + animation.mName + " must be an array");
        }
        for (const Json& frame : frames)
        {
            RequireObject(frame, "a key");
            // A key may leave out a component: a scale key with only x = 2 is read as (2, 1), a
            // translate key with only x = 2 as (2, 0).
            const float values[2] = {Value(frame, keyX, fallback),
                                     keyY ? Value(frame, keyY, fallback) : 0.0f};
            timeline->AddFrame(Value(frame, "time", 0.0f), values, Curve(frame));
        }
        Add(animation, std::move(timeline));
    }

    // An animation lasts as long as its longest timeline: 0.5 and 1.2 give 1.2. The duration has
    // to be read before the timeline is moved away.
    static void Add(Animation& animation, std::unique_ptr<Timeline> timeline)
    {
        animation.mDuration = std::max(animation.mDuration, timeline->GetDuration());
        animation.mTimelines.push_back(std::move(timeline));
    }

    // Collects the timelines in a local animation and appends it at the end. Bones and slots must
    // exist by name, but timeline types other than those handled here are skipped without an
    // error.
    void ReadAnimation(const std::string& name, const Json& a)
    {
        RequireObject(a, "animation " + name);
        Animation animation;
        animation.mName = name;
        for (const auto& [boneName, timelines] : Object(a, "bones").items())
        {
            const int bone = BoneIndex(boneName, "animated bone");
            RequireObject(timelines, "the timelines of bone " + boneName);
            for (const auto& [type, frames] : timelines.items())
            {
                if (type == "rotate")
                {
                    ReadCurveFrames(animation, std::make_unique<RotateTimeline>(bone), frames, "angle",
                                    nullptr, 0.0f);
                }
                else if (type == "translate")
                {
                    ReadCurveFrames(animation, std::make_unique<TranslateTimeline>(bone), frames, "x", "y",
                                    0.0f);
                }
                else if (type == "scale")
                {
                    ReadCurveFrames(animation, std::make_unique<ScaleTimeline>(bone), frames, "x", "y", 1.0f);
                }
            }
        }
        for (const auto& [slotName, timelines] : Object(a, "slots").items())
        {
            const int slot = SlotIndex(slotName, "animated slot");
            RequireObject(timelines, "the timelines of slot " + slotName);
            for (const auto& [type, frames] : timelines.items())
            {
                // Checked before the type is looked at, so even a skipped type must hold an array.
                if (!frames.is_array())
                {
                    throw FormatError("timeline of " + name + " must be an array");
                }
                if (type == "attachment")
                {
                    auto timeline = std::make_unique<AttachmentTimeline>(slot);
                    for (const Json& frame : frames)
                    {
                        RequireObject(frame, "a key");
                        // A null or missing name is stored as an empty string.
                        timeline->AddFrame(Value(frame, "time", 0.0f), Text(frame, "name", ""));
                    }
                    Add(animation, std::move(timeline));
                }
                else if (type == "color")
                {
                    auto timeline = std::make_unique<ColorTimeline>(slot);
                    for (const Json& frame : frames)
                    {
                        RequireObject(frame, "a key");
                        // A key without a colour counts as opaque white, not as the slot's setup
                        // colour.
                        const Color c = ColorOf(frame);
                        const float values[4] = {c.mR, c.mG, c.mB, c.mA};
                        timeline->AddFrame(Value(frame, "time", 0.0f), values, Curve(frame));
                    }
                    Add(animation, std::move(timeline));
                }
            }
        }
        mData.mAnimations.push_back(std::move(animation));
    }

    const Atlas& mAtlas;
    SkeletonData& mData;
};

} // namespace

// An unreadable file is reported in the same way as bad content: text in mError, a line on stderr
// and a null result. The path doubles as the source name in later messages.
std::unique_ptr<SkeletonData> SkeletonJson::ReadSkeletonDataFile(const std::string& path)
{
    const std::optional<std::string> text = ReadFileText(path);
    if (!text)
    {
        mError = "Unable to read skeleton file: " + path;
        std::cerr << mError << std::endl;
        return nullptr;
    }
    return ReadSkeletonData(*text, path);
}

// Clears the error of an earlier call first, so after a success mError is empty. The source is
// used only to label the message.
std::unique_ptr<SkeletonData> SkeletonJson::ReadSkeletonData(std::string_view json, const std::string& source)
{
    mError.clear();
    auto data = std::make_unique<SkeletonData>();
    try
    {
        Reader(mAtlas, *data).Read(Json::parse(json));
    }
    catch (const std::exception& e)
    {
        // Both the JSON library's errors (syntax, wrong types) and our own format errors end here.
        mError = source + ": " + e.what();
        std::cerr << "Error reading skeleton " << mError << std::endl;
        // The partly filled data is freed on this return, along with the attachments and timelines
        // it already owns.
        return nullptr;
    }
    return data;
}

} // namespace skel

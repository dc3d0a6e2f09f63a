#include "graphics/CameraComp.h"

#include "serializer/JsonRead.h"

#include <nlohmann/json.hpp>

CameraComp::CameraComp()
{
    mViewport.mDimensions = {1.0f, 1.0f};
}

void CameraComp::FromJson(const nlohmann::json& record)
{
    mViewSize.FromJson(Member(record, "mViewSize"));
    mbClean = Member(record, "mbClean").get<bool>();
    mViewport.FromJson(Member(record, "mViewport"));
    mCleanColor.FromJson(Member(record, "mCleanColor"));
    mbDrawDebug = Member(record, "mbDrawDebug").get<bool>();
}

void CameraComp::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    mViewSize.ToJson(record["mViewSize"]);
    record["mbClean"] = mbClean;
    mViewport.ToJson(record["mViewport"]);
    mCleanColor.ToJson(record["mCleanColor"]);
    record["mbDrawDebug"] = mbDrawDebug;
}

void CameraComp::CopyFrom(IComp* other)
{
    auto* camera = dynamic_cast<CameraComp*>(other);
    if (camera == nullptr)
        return;
    mViewSize = camera->mViewSize;
    mViewport = camera->mViewport;
    mCleanColor = camera->mCleanColor;
    mbClean = camera->mbClean;
    mbDrawDebug = camera->mbDrawDebug;
}

bool CameraComp::Equals(IComp* other)
{
    auto* camera = dynamic_cast<CameraComp*>(other);
    return camera != nullptr && camera->mViewSize == mViewSize && camera->mViewport == mViewport;
}

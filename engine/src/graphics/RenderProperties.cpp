/*
 * Moves the level's shadow colour and free camera to and from JSON, and holds them with the
 * greatest height in one shared record that Get returns by reference. The height is not part of
 * this JSON; it changes through RaiseMaxHeight or by direct access.
 */
#include "graphics/RenderProperties.h"

#include "serializer/JsonRead.h"

#include <cmath>
#include <nlohmann/json.hpp>

void RenderProperties::PropertiesFromJson(const nlohmann::json& props)
{
    const nlohmann::json& shadow = Member(props, "mGeneralShadowColor");
    if (shadow.is_null())
        mGeneralShadowColor = {0.157f, 0.132f, 0.132f, 0.176f};
    else
        mGeneralShadowColor.FromJson(shadow);
    const nlohmann::json& position = Member(props, "CameraPosition");
    if (!position.is_null())
        mCameraPosition.FromJson(position);
    const nlohmann::json& scale = Member(props, "CameraScale");
    if (!scale.is_null())
        mCameraScale.FromJson(scale);
}

void RenderProperties::PropertiesToJson(nlohmann::json& props) const
{
    mGeneralShadowColor.ToJson(props["mGeneralShadowColor"]);
    mCameraPosition.ToJson(props["CameraPosition"]);
    mCameraScale.ToJson(props["CameraScale"]);
}

void RenderProperties::RaiseMaxHeight(float y)
{
    // With mMaxHeight at -50, a y of 40 changes nothing and 60 replaces it.
    if (y > std::fabs(mMaxHeight))
        mMaxHeight = y;
}

RenderProperties& RenderProperties::Get()
{
    static RenderProperties properties;
    return properties;
}

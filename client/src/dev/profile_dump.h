#pragma once

#include <string_view>

#include "dev/profile_report.h"
#include "engine/anim/animation_player.h"
#include "engine/app/app.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_plugin.h"
#include "engine/time/diagnostics.h"
#include "engine/time/time.h"
#include "engine/transform/visibility.h"
#include "engine/ui/components.h"

namespace client {

// Run condition: QUORVIK_PROFILE is set (read every frame).
bool profile_enabled();

// Every 2 seconds of frame time: the report to the log and to "profile.txt".
void profile_dump(engine::Local<float> since_report, engine::Res<engine::Time> time,
                  engine::Res<engine::DiagnosticsStore> diagnostics, engine::Query<engine::Entity> entities,
                  engine::Query<engine::Entity, engine::With<engine::Camera>> cameras,
                  engine::Query<engine::Entity, engine::With<engine::PointLight>> point_lights,
                  engine::Query<engine::Entity, engine::With<engine::DirectionalLight>> directional_lights,
                  engine::Query<engine::Entity, engine::With<engine::Mesh3d>> meshes,
                  engine::Query<const engine::InheritedVisibility&> visibility,
                  engine::Query<engine::Entity, engine::With<engine::ui::Text>> texts,
                  engine::Query<engine::Entity, engine::With<engine::ui::Node>> ui_nodes,
                  engine::Query<engine::Entity, engine::With<engine::AnimationPlayer>> animation_players);

// One report line: logged, and appended to "profile.txt" (created empty on the first line of the run).
void prof(std::string_view line);

}  // namespace client

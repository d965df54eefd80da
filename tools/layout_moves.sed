# Rewrites include paths of the files that moved out of platform/ (engine/, sdk/).
#   sed -i -f tools/layout_moves.sed FILES
s|"platform/component.h"|"engine/component.h"|g
s|"platform/game_object.h"|"engine/game_object.h"|g
s|"platform/engine.h"|"engine/engine.h"|g
s|"platform/prefab.h"|"engine/prefab.h"|g
s|"platform/math.h"|"engine/math.h"|g
s|"platform/log.h"|"engine/log.h"|g
s|"platform/input.h"|"engine/input.h"|g
s|"platform/physics.h"|"engine/physics.h"|g
s|"platform/box2d_glue.h"|"engine/box2d_glue.h"|g
s|"platform/ui.h"|"engine/ui.h"|g
s|"platform/ui_system.h"|"engine/ui_system.h"|g
s|"platform/overlay_ui.h"|"engine/overlay_ui.h"|g
s|"platform/sprite_renderer.h"|"engine/sprite_renderer.h"|g
s|"platform/ik_rig.h"|"engine/ik_rig.h"|g
s|"platform/number_text.h"|"engine/number_text.h"|g
s|"platform/checksum.h"|"engine/checksum.h"|g
s|"platform/audio_source.h"|"engine/audio_source.h"|g
s|"platform/audio_device.h"|"engine/audio_device.h"|g
s|"platform/games_services.h"|"engine/games_services.h"|g
s|"platform/ads_sdk.h"|"sdk/ads_sdk.h"|g
s|"platform/local_games_services.h"|"sdk/local_games_services.h"|g
s|"platform/leaderboard_screen.h"|"sdk/leaderboard_screen.h"|g

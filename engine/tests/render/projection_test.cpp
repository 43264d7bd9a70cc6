/*
 * Checks the mapping between world points and viewport pixels in both directions, for perspective
 * and orthographic cameras. The helpers build a camera from an eye and a target; the tests then
 * project points, turn pixels into rays, or chain the two and measure how far the ray passes from
 * the starting point. Points outside the depth range and empty viewports must give an empty
 * optional rather than a wrong pixel.
 */
#include "engine/render/projection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr glm::vec2 HD(1920.0f, 1080.0f);

// The camera's global transform when it stands at `eye` and looks at `target`.
glm::mat4 looking_at(glm::vec3 eye, glm::vec3 target) {
    // lookAt yields the world-to-view matrix, so its inverse places the camera in the world. The
    // view direction must not be parallel to +Y, or lookAt has no sideways axis to build from.
    return glm::inverse(glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f)));
}

ViewportCamera perspective(glm::vec3 eye, glm::vec3 target, glm::vec2 size = HD) {
    return perspective_viewport_camera(looking_at(eye, target), PerspectiveProjection{}, size);
}

// Removes the part of `to_p` that runs along the ray and measures what is left. This needs a unit
// direction, and it treats the ray as an endless line, so a point behind the origin can also score
// 0.
float distance_to_ray(const Ray3d& ray, glm::vec3 p) {
    const glm::vec3 to_p = p - ray.origin;
    return glm::length(to_p - glm::dot(to_p, ray.direction) * ray.direction);
}

TEST(Projection, WorldToViewportUsesLogicalPixelsFromTheTopLeft) {
    const ViewportCamera cam = perspective(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    // A point on the view axis lands at half of 1920 x 1080, that is (960, 540).
    const glm::vec2 centre = *world_to_viewport(cam, glm::vec3(0.0f, 0.0f, -10.0f));
    EXPECT_NEAR(centre.x, 960.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 540.0f, 1e-3f);

    // World Y grows upwards and viewport y downwards, so a point above the axis gets a smaller y.
    const glm::vec2 up_right = *world_to_viewport(cam, glm::vec3(1.0f, 1.0f, -10.0f));
    EXPECT_GT(up_right.x, 960.0f);
    EXPECT_LT(up_right.y, 540.0f);

    // At the top edge of a 45 degree field of view: tan(22.5 deg) * distance above the axis.
    const float edge = std::tan(PerspectiveProjection{}.fov_y / 2.0f) * 10.0f;
    // The edge is about 4.14 units above the axis at distance 10, which must map to row 0.
    EXPECT_NEAR(world_to_viewport(cam, glm::vec3(0.0f, edge, -10.0f))->y, 0.0f, 1e-2f);

    // Beside the viewport still projects, outside its rectangle.
    EXPECT_GT(world_to_viewport(cam, glm::vec3(100.0f, 0.0f, -10.0f))->x, 1920.0f);
}

TEST(Projection, PointsOutsideTheDepthRangeFail) {
    // The camera looks along -Z from z = 5, so a point's depth is 5 - z: z = 15 is 10 units behind
    // it. Without a depth check, the perspective divide would mirror such points into view, and at
    // the eye it would divide by zero.
    const ViewportCamera cam = perspective(glm::vec3(5.0f, 2.0f, 5.0f), glm::vec3(5.0f, 2.0f, 0.0f));
    const PerspectiveProjection p;
    struct Case {
        std::string name;
        glm::vec3 point;
    };
    const std::vector<Case> cases = {
        {"behind the camera", glm::vec3(5.0f, 2.0f, 15.0f)},
        {"behind and off to the side", glm::vec3(-20.0f, 9.0f, 6.0f)},
        {"at the eye", glm::vec3(5.0f, 2.0f, 5.0f)},
        {"closer than the near plane", glm::vec3(5.0f, 2.0f, 5.0f - p.z_near * 0.5f)},
        {"beyond the far plane", glm::vec3(5.0f, 2.0f, 5.0f - p.z_far * 1.01f)},
    };
    for (const Case& c : cases) EXPECT_FALSE(world_to_viewport(cam, c.point).has_value()) << c.name;
    // Just inside the far plane succeeds, so the failure at 1.01 times the distance comes from the
    // plane itself.
    EXPECT_TRUE(world_to_viewport(cam, glm::vec3(5.0f, 2.0f, 5.0f - p.z_far * 0.99f)).has_value());
}

TEST(Projection, AProjectorAnswersAsWorldToViewportForManyPoints) {
    const ViewportCamera cam = perspective(glm::vec3(3.0f, 10.0f, 8.0f), glm::vec3(1.0f, 0.0f, -2.0f));
    const ViewportProjector projector(cam);
    // The points mix both outcomes: the second to last is the eye itself and the one before it
    // lies behind the camera.
    const glm::vec3 points[] = {{1, 0, -2}, {4, 2, -9}, {-30, 1, 5}, {3, 10, 30}, {3, 10, 8}, {0, 0, -2000}};
    for (const glm::vec3& p : points) {
        const std::optional<glm::vec2> once = world_to_viewport(cam, p);
        const std::optional<glm::vec2> many = projector.project(p);
        // Stops the test on a mismatch, so `many` is dereferenced below only when both hold a
        // value.
        ASSERT_EQ(once.has_value(), many.has_value()) << p.x << "," << p.y << "," << p.z;
        if (once) {
            EXPECT_NEAR(once->x, many->x, 1e-3f);
            EXPECT_NEAR(once->y, many->y, 1e-3f);
        }
    }
    EXPECT_FALSE(ViewportProjector(perspective(glm::vec3(0.0f), glm::vec3(0, 0, -1), glm::vec2(0.0f)))
                     .project(glm::vec3(0, 0, -5))
                     .has_value());
}

TEST(Projection, EmptyViewportFailsBothWays) {
    // A zero size leaves no aspect ratio and no pixel to scale by, so neither direction has an
    // answer.
    const ViewportCamera cam = perspective(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec2(0.0f));
    EXPECT_FALSE(world_to_viewport(cam, glm::vec3(0.0f, 0.0f, -5.0f)).has_value());
    EXPECT_FALSE(viewport_to_world(cam, glm::vec2(0.0f)).has_value());
}

TEST(Projection, CentreRayLeavesTheNearPlaneAlongTheViewDirection) {
    const glm::vec3 eye(3.0f, 10.0f, 8.0f);
    const glm::vec3 target(1.0f, 0.0f, -2.0f);
    const Ray3d ray = *viewport_to_world(perspective(eye, target), HD / 2.0f);
    const glm::vec3 forward = glm::normalize(target - eye);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(ray.direction, forward), 1.0f, 1e-5f);
    // The ray starts on the near plane and not at the eye, hence the step of `z_near` along the
    // view direction.
    EXPECT_NEAR(glm::distance(ray.origin, eye + forward * PerspectiveProjection{}.z_near), 0.0f, 1e-3f);
}

// A point projected into the viewport and turned back into a ray lies on that ray, in front of it.
TEST(Projection, RoundTripThroughTheViewportAndBack) {
    struct Case {
        std::string name;
        ViewportCamera camera;
        glm::vec3 point;
    };
    const glm::mat4 ortho_world = looking_at(glm::vec3(0.0f, 20.0f, 20.0f), glm::vec3(0.0f));
    const std::vector<Case> cases = {
        {"follow camera, ground point",
         perspective(glm::vec3(160.0f, 12.0f, 300.0f), glm::vec3(160.0f, 0.5f, 290.0f)),
         glm::vec3(163.5f, 1.1f, 287.5f)},
        {"off-centre, near the corner", perspective(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f)),
         glm::vec3(-6.0f, 3.5f, -9.0f)},
        {"square preview target",
         perspective(glm::vec3(600.0f, 1.8f, -596.6f), glm::vec3(600.0f, 0.85f, -600.0f),
                     glm::vec2(280.0f, 280.0f)),
         glm::vec3(600.2f, 1.4f, -600.0f)},
        {"far away", perspective(glm::vec3(0.0f, 50.0f, 0.0f), glm::vec3(100.0f, 0.0f, 100.0f)),
         glm::vec3(400.0f, 0.0f, 420.0f)},
        {"orthographic",
         ViewportCamera{ortho_world, glm::ortho(-16.0f, 16.0f, -9.0f, 9.0f, 0.1f, 100.0f), HD},
         glm::vec3(4.0f, 1.0f, -3.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<glm::vec2> pixel = world_to_viewport(c.camera, c.point);
        ASSERT_TRUE(pixel.has_value());
        const std::optional<Ray3d> ray = viewport_to_world(c.camera, *pixel);
        ASSERT_TRUE(ray.has_value());
        EXPECT_NEAR(glm::length(ray->direction), 1.0f, 1e-5f);
        // The allowed error grows with distance, since a small error in the pixel widens along the
        // ray. In the "far away" case the point is about 582 units off, which allows roughly 1.16
        // units.
        EXPECT_NEAR(distance_to_ray(*ray, c.point), 0.0f,
                    2e-3f * glm::distance(ray->origin, c.point) + 1e-4f);
        // The distance above is to the whole line, so the sign of this product is what shows the
        // point to be ahead of the origin.
        EXPECT_GT(glm::dot(c.point - ray->origin, ray->direction), 0.0f);
    }
}

TEST(Projection, OrthographicRaysAreParallelToTheView) {
    const glm::vec3 eye(0.0f, 20.0f, 20.0f);
    const ViewportCamera cam{looking_at(eye, glm::vec3(0.0f)),
                             glm::ortho(-16.0f, 16.0f, -9.0f, 9.0f, 0.1f, 100.0f), HD};
    const glm::vec3 forward = glm::normalize(-eye);
    // Two opposite corners and a point near the top edge: under a perspective camera their rays
    // would fan out.
    for (const glm::vec2 pixel : {glm::vec2(0.0f), glm::vec2(1919.0f, 1079.0f), glm::vec2(700.0f, 20.0f)}) {
        EXPECT_NEAR(glm::dot(viewport_to_world(cam, pixel)->direction, forward), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace engine

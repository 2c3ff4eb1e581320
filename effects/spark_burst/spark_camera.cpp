#include "effects/spark_burst/spark_camera.h"

#include "effects/common/camera.h"

#include <glm/gtc/matrix_transform.hpp>

glm::mat4 spark_mvp(glm::ivec2 size) {
    // The eye sits 2 units out on +z looking down -z; the model is the identity.
    const glm::mat4 projection = camera_projection(aspect_ratio(size));
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -2.0f));
    return projection * view * glm::mat4(1.0f);
}

// zorvane.so: the spark burst's globals, start-up and teardown.
#include "effects/spark_burst/spark_burst.h"

#include "effects/common/vertex_objects.h"
#include "effects/spark_burst/shaders.h"
#include "frame/frame.h"

// When these are built and released: frame/frame.h.
std::vector<spark_t> sparks;
std::vector<glm::vec3> directions;
uint32_t vao;
uint32_t vbo;
glm::mat4 mvp(1.0f);

void init_effect() {
    shader.createshaders(VERTEX_SHADER, nullptr, FRAGMENT_SHADER);
    create_vertex_objects(vao, vbo);

    // The only place the arrays grow; the frame step keeps their length.
    for (int32_t i = 0; i < NUM_SPARKS; ++i) {
        const glm::vec3 direction = sample_direction();
        sparks.push_back(spark_t{glm::vec3(0.0f), direction});
        directions.push_back(direction);
    }

    // Attribute 0 reads pos from each 24-byte record; vel rides along unread.
    // vao and vbo stay bound, and no store is given yet: every frame uploads.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(spark_t), nullptr);
}

void teardown_effect() {
    delete_vertex_objects(vao, vbo);
}

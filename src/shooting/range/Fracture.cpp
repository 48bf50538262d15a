#include "shooting/range/Fracture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/range/Projectile.h"

namespace bf {

void Fracture::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject == nullptr || !collision.gameObject->CompareTag(Projectile::cTag))
        return;
    // Once destroyed, later contacts of the same step must not break it a second time.
    if (gameObject().IsDestroyPending())
        return;
    const glm::vec3 position = transform().position();
    Object::Destroy(&gameObject());
    Instantiate(fracturedObject, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Fracture::RegisterType() {
    TypeRegistry::Register<Fracture>("Fracture").Field("fracturedObject", &Fracture::fracturedObject);
}

} // namespace bf

#pragma once
// What a camera draws through: the view and projection matrices of its last
// set-up and the sorting axis.  Materials read the matrices when they draw for
// a view.  Concrete views (the render queue's) implement render and clone.

#include "math/math_types.h"

class SceneCamera;

class View {
public:
    explicit View(SceneCamera* camera) : camera_(camera) {}
    // The source's matrices, flags and axis, for another camera.
    View(const View& source, SceneCamera* camera)
        : camera_(camera), viewMatrix_(source.viewMatrix_),
          projectionMatrix_(source.projectionMatrix_), orthographic_(source.orthographic_),
          axis_(source.axis_)
    {
    }
    View& operator=(const View&) = delete;
    virtual ~View() = default;

    virtual void render() = 0;
    virtual View* clone(SceneCamera* camera) const = 0;

    // Left-handed projections with depth 0..1; the view matrix is the inverse
    // of the camera's world matrix.
    void setupOrtho(float width, float height, float nearZ, float farZ,
                    const Matrix44& cameraWorld, bool sortAlongAxis);
    void setupPerspective(float fovDegrees, float aspect, float nearZ, float farZ,
                          const Matrix44& cameraWorld, bool sortAlongAxis);

    SceneCamera* getCamera() const { return camera_; }
    const Matrix44& getViewMatrix() const { return viewMatrix_; }
    const Matrix44& getProjectionMatrix() const { return projectionMatrix_; }
    const Matrix44& getViewProjectionMatrix() const { return viewProjectionMatrix_; }
    bool isOrthographic() const { return orthographic_; }
    bool getSortAlongAxis() const { return sortAlongAxis_; }
    const Vector3& getAxis() const { return axis_; }

private:
    void setup(const Matrix44& cameraWorld, const Matrix44& projection, bool sortAlongAxis);

    SceneCamera* camera_;
    Matrix44 viewMatrix_{1.0f};
    Matrix44 projectionMatrix_{1.0f};
    bool orthographic_ = false;
    bool sortAlongAxis_ = false;
    Vector3 axis_{0.0f, 0.0f, 0.0f};
    Matrix44 viewProjectionMatrix_{1.0f};
};

// Projection builders (row vectors; s = -1 when right-handed).
Matrix44 matrixOrthoOffCenter(float left, float right, float bottom, float top, float nearZ,
                              float farZ, bool rightHanded, bool zeroToOneDepth);
Matrix44 matrixOrtho(float width, float height, float nearZ, float farZ, bool rightHanded = false,
                     bool zeroToOneDepth = true);
Matrix44 matrixPerspectiveOffCenter(float left, float right, float bottom, float top, float nearZ,
                                    float farZ, bool rightHanded, bool zeroToOneDepth);
Matrix44 matrixPerspective(float width, float height, float nearZ, float farZ, bool rightHanded,
                           bool zeroToOneDepth);
Matrix44 matrixPerspectiveFov(float fov, float aspect, float nearZ, float farZ,
                              bool rightHanded = false, bool zeroToOneDepth = true);

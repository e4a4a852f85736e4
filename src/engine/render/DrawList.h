// One frame as data: what the renderer draws, in order, built from the
// engine's scenes without any graphics API, so that a headless test can
// read what a player would see. The scene and the background fill the
// framebuffer; the interface stands in the safe area, the one it is
// hit-tested in (InterfaceArea). A frame is, back to front:
// the interface behind the scene (the background), the 3D scene (meshes
// grouped by mesh and pass, each instance with its matrix and colour),
// then the interface in front of it, lowest sorting order first. The lists
// are kept between frames, so building one does not allocate once warm.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/UiLayout.h"

namespace tf {

class Engine;
class GameObject;
struct MeshData;

// One mesh instance: where it stands and its colour (rgb times the
// mesh's vertex colours, alpha its opacity). Laid out as the GPU reads it.
struct MeshInstance {
  glm::mat4 model;
  glm::vec4 tint;
};

// Every instance of one mesh in one pass: the opaque pass first, then the
// transparent one (blended, not writing depth), each batch one draw.
struct MeshBatch {
  std::string name;
  const MeshData* mesh = nullptr;
  bool transparent = false;
  std::vector<MeshInstance> instances;
  // The opaque pass leaves out the faces turned away from the eye where
  // none of them can be seen (a closed mesh wound outward); the blended
  // one draws every face, as a see-through mesh shows its far side.
  bool cullBack = false;
  bool CullsBack() const { return cullBack; }
};

enum class UiKind : unsigned char {
  Quad,     // a box, `color` along its bottom edge and `top` along its top
  Frame,    // a box's outline, `thickness` wide
  Gem,      // a rhombus with a lighter facet point
  Star,     // a five-pointed star `size.x` wide
  Cube,     // a cube seen from above
  Picture,  // `mesh` drawn lit through `model` in the square of side min(size)
  Text,     // a run of text centred at `centre`, `px` high
};

struct UiItem {
  UiKind kind = UiKind::Quad;
  const GameObject* source = nullptr;  // the element it was made for
  Vector2 centre{0, 0};                // framebuffer pixels, y up
  Vector2 size{0, 0};
  Color color;
  Color top;                       // Quad
  float thickness = 0;             // Frame
  const MeshData* mesh = nullptr;  // Picture
  glm::mat4 model{1};              // Picture: the mesh turned and fitted into [-1, 1]
  // Text: the run's characters in the list's text store, its height in
  // pixels, then a copy drawn under it (`shadowOffset` away) and an outline
  // around it (`outlineWidth` pixels wide) when their alphas are not zero.
  std::uint32_t textBegin = 0, textSize = 0;
  float px = 0;
  Color shadow{0, 0, 0, 0};
  Vector2 shadowOffset{0, 0};
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0;
  bool operator==(const UiItem&) const = default;
};

class DrawList {
 public:
  // The frame of `engine`'s scenes in a framebuffer of `width` x `height`.
  void Build(Engine& engine, int width, int height);

  int width = 0, height = 0;
  Rect viewport;                        // the whole framebuffer: the scene and the background
  Rect area;                            // the interface's part of it (the safe area)
  float scale = 1;                      // canvas units to pixels
  Color clear{0.06f, 0.06f, 0.09f, 1};  // before the background is drawn (the gradient's middle)
  // Drawn before the scene, in order: the gradient of SetBackgroundGradient
  // first, left out when a background canvas covers it with opaque strips.
  std::vector<UiItem> behind;
  std::vector<UiItem> front;  // drawn after it, in order
  // The scene, when a camera sees it.
  bool hasCamera = false;
  glm::mat4 viewProj{1};
  Vector3 lightDir{0, -1, 0};  // towards the scene
  Color fog;
  std::vector<MeshBatch> batches;  // in the order their meshes first appeared

  std::string_view TextOf(const UiItem& item) const {
    return std::string_view(text_).substr(item.textBegin, item.textSize);
  }
  // The batch of that mesh in that pass, or null (also when it is empty).
  const MeshBatch* Batch(std::string_view mesh, bool transparent) const;
  // Instances of that mesh in both passes.
  int Instances(std::string_view mesh) const;
  // The text runs in front of the scene, in drawing order.
  std::vector<std::string> FrontTexts() const;
  // Whether this frame shows what `other` shows, as far as can be told
  // cheaply: an opaque box covers the whole framebuffer in both (what moves
  // behind it is not seen) and the items from it on are the same. False
  // whenever that is not known, so a host may leave the picture of `other`
  // on the screen when it is true.
  bool ShowsTheSameAs(const DrawList& other) const;
  // The last item in front of the scene that hides everything drawn before
  // it (an opaque box over the whole framebuffer); front.size() when none does.
  size_t Cover() const;

 private:
  void Collect(GameObject& g);
  // Whether the items of `behind` from `first` on cover the whole viewport
  // with opaque full-width boxes.
  bool CoveredOpaquely(size_t first);
  // The batch of that mesh in that pass, made when it is first asked for;
  // null when no mesh has that name. Valid until the next new batch.
  MeshBatch* BatchFor(const std::string& mesh, bool transparent);
  void AddInstance(const std::string& mesh, const Color& color, bool transparent, const glm::mat4& model);
  void DrawCanvas(GameObject& root, bool pool, std::vector<UiItem>& out);
  void Picture(std::vector<UiItem>& out, const GameObject& source, const MeshData& mesh, Vector2 centre, Vector2 size,
               float alpha);
  Vector3 eye_{0, 0, 0};
  std::string text_;
  std::vector<GameObject*> canvases_;
  std::vector<char> poolCanvas_;
  std::vector<size_t> canvasOrder_;
  std::vector<UiElement> elements_;
  std::vector<std::pair<float, float>> spans_;  // bottom and top of covering boxes
  // Where a picture's mesh sits once turned (centre) and its half size.
  std::map<const MeshData*, std::pair<Vector3, float>> pictureFits_;
};

// The background's two colours (top, bottom), behind the game area's
// canvases and mixed into the scene's fog.
void SetBackgroundGradient(const Color& top, const Color& bottom);

}  // namespace tf

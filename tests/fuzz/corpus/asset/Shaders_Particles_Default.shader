// Particles drawn without lighting: colour times tint, fading by alpha.
@queue transparent
@blend alpha
@zwrite off
@property _Color color 1 1 1 1
@property _MainTex texture white
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in mat4 a_Model;
layout(location = 7) in vec4 a_Color;

uniform mat4 u_ViewProj;

out vec2 v_UV;
out vec4 v_Tint;

void main() {
  v_UV = a_UV;
  v_Tint = a_Color;
  gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0));
}
@fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;

in vec2 v_UV;
in vec4 v_Tint;

layout(location = 0) out vec4 o_Color;

void main() { o_Color = texture(_MainTex, v_UV) * _Color * v_Tint; }

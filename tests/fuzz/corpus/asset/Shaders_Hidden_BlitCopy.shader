// Copies "_MainTex" over the whole target; blits use it when given no material.
@ztest always
@zwrite off
@cull off
@property _MainTex texture white
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;

out vec2 v_UV;

void main() {
  v_UV = a_UV;
  gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
@fragment
uniform sampler2D _MainTex;

in vec2 v_UV;

layout(location = 0) out vec4 o_Color;

void main() { o_Color = texture(_MainTex, v_UV); }

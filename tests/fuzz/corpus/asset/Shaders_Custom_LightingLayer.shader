// The darkness of dark levels: the sprite is filled with _LightColor and made
// transparent in soft-edged round holes at the lights of _LightInfo (x, y in
// sprite widths from the lower-left corner, radius in scene units, lightness).
// _WHRate turns the sprite's height into widths so the holes stay round, and
// _RadiusScale gives the sprite widths one scene unit covers. Unlit.
@queue transparent
@blend alpha
@zwrite off
@ztest always
@cull off
@property _Color color 1 1 1 1
@property _LightColor color 0.02 0.02 0.05 1
@property _WHRate float 0.5625
@property _RadiusScale float 0.08
@property _LightCount int 0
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
uniform vec4 _LightColor;
uniform float _WHRate;
uniform float _RadiusScale;
uniform int _LightCount;
uniform vec4 _LightInfo[64];

in vec2 v_UV;
in vec4 v_Tint;

layout(location = 0) out vec4 o_Color;

void main() {
  vec2 p = vec2(v_UV.x, v_UV.y / max(_WHRate, 0.0001));
  float light = 0.0;
  for (int i = 0; i < 64; ++i) {
    if (i >= _LightCount) break;
    vec4 info = _LightInfo[i];
    float r = max(info.z * _RadiusScale, 0.0001);
    float d = distance(p, info.xy);
    // Fully open in the inner third, fading to dark at the radius.
    float k = 1.0 - smoothstep(r * 0.35, r, d);
    light = max(light, k * info.w);
  }
  float alpha = v_Tint.a * _Color.a * (1.0 - clamp(light, 0.0, 1.0));
  o_Color = vec4(_LightColor.rgb, alpha);
}

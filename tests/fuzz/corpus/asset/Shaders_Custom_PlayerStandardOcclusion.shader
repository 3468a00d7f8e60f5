// A model that stays in sight behind other things: the standard look (a colour
// and main texture lit by the directional light, ambient plus diffuse, with
// shadows) and a rim of _RimColor towards its silhouette. It is drawn after
// the opaque geometry and without a depth test, so walls and cells in front of
// it never hide it; culling back faces keeps a convex model correct.
@queue 2450
@ztest always
@zwrite on
@cull back
@property _Color color 1 1 1 1
@property _MainTex texture white
@property _RimColor color 1 1 1 1
@property _RimPower float 3
@property _RimStrength float 0.6
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in mat4 a_Model;
layout(location = 7) in vec4 a_Color;

uniform mat4 u_ViewProj;
uniform mat4 u_ShadowMatrix;
uniform vec4 _MainTex_ST;

out vec3 v_Normal;
out vec3 v_World;
out vec2 v_UV;
out vec4 v_ShadowCoord;
out vec4 v_Tint;

void main() {
  vec4 world = a_Model * vec4(a_Position, 1.0);
  v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
  v_World = world.xyz;
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_ShadowCoord = u_ShadowMatrix * world;
  v_Tint = a_Color;
  gl_Position = u_ViewProj * world;
}
@fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _RimColor;
uniform float _RimPower;
uniform float _RimStrength;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform sampler2DShadow u_ShadowMap;
uniform vec4 u_ShadowParams;  // on, strength, texel size, soft
uniform float u_ShadowBias;

in vec3 v_Normal;
in vec3 v_World;
in vec2 v_UV;
in vec4 v_ShadowCoord;
in vec4 v_Tint;

layout(location = 0) out vec4 o_Color;

float ShadowFactor(vec3 n, vec3 l) {
  if (u_ShadowParams.x < 0.5) return 1.0;
  vec3 c = v_ShadowCoord.xyz / v_ShadowCoord.w;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0) return 1.0;
  c.z -= u_ShadowBias * (1.0 + 3.0 * (1.0 - max(dot(n, l), 0.0)));
  float lit = 0.0;
  if (u_ShadowParams.w > 0.5) {
    float t = u_ShadowParams.z * 0.5;
    lit = texture(u_ShadowMap, vec3(c.xy + vec2(-t, -t), c.z));
    lit += texture(u_ShadowMap, vec3(c.xy + vec2(t, -t), c.z));
    lit += texture(u_ShadowMap, vec3(c.xy + vec2(-t, t), c.z));
    lit += texture(u_ShadowMap, vec3(c.xy + vec2(t, t), c.z));
    lit *= 0.25;
  } else {
    lit = texture(u_ShadowMap, c);
  }
  return mix(1.0, lit, u_ShadowParams.y);
}

void main() {
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Tint;
  vec3 n = normalize(v_Normal);
  vec3 l = -normalize(u_LightDir);
  vec3 v = normalize(u_CameraPos - v_World);
  float diffuse = max(dot(n, l), 0.0);
  float shadow = diffuse > 0.0 ? ShadowFactor(n, l) : 1.0;
  vec3 lit = albedo.rgb * (u_Ambient + u_LightColor * diffuse * shadow);
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), max(_RimPower, 0.0001)) * _RimStrength;
  o_Color = vec4(lit + _RimColor.rgb * rim, albedo.a);
}

// Four taps of "_MainTex" averaged; the offsets are in texels of the source.
// Blur passes use it for both the down-sampling and the blurring steps.
@ztest always
@zwrite off
@cull off
@property _MainTex texture white
@property _TapsA vector 0 0 0 0
@property _TapsB vector 0 0 0 0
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
uniform vec4 _MainTex_TexelSize;
uniform vec4 _TapsA;
uniform vec4 _TapsB;

in vec2 v_UV;

layout(location = 0) out vec4 o_Color;

void main() {
  vec2 texel = _MainTex_TexelSize.xy;
  vec4 sum = texture(_MainTex, v_UV + _TapsA.xy * texel);
  sum += texture(_MainTex, v_UV + _TapsA.zw * texel);
  sum += texture(_MainTex, v_UV + _TapsB.xy * texel);
  sum += texture(_MainTex, v_UV + _TapsB.zw * texel);
  o_Color = sum * 0.25;
}

import { base64ToBytes } from './base64';
import { invoke } from './bridge';

export interface HttpRequest {
  method: 'GET' | 'POST';
  url: string;
  headers?: Record<string, string>;
  body?: string;
}

export interface HttpResponse<Body> {
  status: number;
  // Names in lower case.
  headers: Record<string, string>;
  body: Body;
}

type ResponseType = 'text' | 'bytes';

async function fetchThroughFramework(request: HttpRequest, responseType: ResponseType) {
  try {
    return await invoke<HttpResponse<string>>('framework:http|fetch', { ...request, responseType });
  } catch (error) {
    // The framework rejects with a text naming the address and why; callers expect an Error like every other failure.
    throw error instanceof Error ? error : new Error(String(error));
  }
}

// The page has no network origin of its own: every remote read goes through the framework.
export function fetchText(request: HttpRequest): Promise<HttpResponse<string>> {
  return fetchThroughFramework(request, 'text');
}

export async function fetchBytes(request: HttpRequest): Promise<HttpResponse<Uint8Array>> {
  const response = await fetchThroughFramework(request, 'bytes');
  return { ...response, body: base64ToBytes(response.body) };
}
